/*
 * Checks the parking rules on a small rig: contacts are handed to the controller or arise in the
 * physics world, and the tests read the outcome, the health bar, the cash and the windows. A test
 * calls build() with its level first, then runs a few frames or begin(), and makes contacts after
 * that. Levels count from 1 and spots from 0, so level 3 owns spots[2]. The controller, the
 * windows and the end flag are reached through static members, which outlive a single rig.
 */
#include "ParkingRig.h"

namespace ct::test {
namespace {

class ContactRules : public ParkingRig {};

TEST_F(ContactRules, TheFirstFrameShowsTheLevelsSpotAndPlacesTheBike) {
  build(3);
  frames(2);
  EXPECT_TRUE(spots[2]->activeSelf());
  EXPECT_FALSE(spots[3]->activeSelf());
  EXPECT_EQ(GameController::ins.get(), &rules());
  EXPECT_NEAR(bikes[0]->transform().position().x, 20, 0.01f);
  EXPECT_EQ(rules().levelDelivery, 1);
}

// From a full bar the fifth hit leaves a sliver (single precision) and the sixth fails.
TEST_F(ContactRules, SixEnemyHitsEmptyTheHealthBar) {
  build(1);
  begin();
  for (int i = 1; i <= 5; ++i) {
    hit("Enemy");
    EXPECT_EQ(windows->outcome(), Popwindows::Outcome::Open) << "hit " << i;
  }
  EXPECT_GT(health->fillAmount, 0.0f);
  EXPECT_LT(health->fillAmount, 1e-6f);
  hit("Enemy");
  EXPECT_EQ(health->fillAmount, 0.0f);
  EXPECT_EQ(windows->outcome(), Popwindows::Outcome::Lost);
}

TEST_F(ContactRules, AMajorEnemyFailsAtAnyHealthAndOtherTagsDoNothing) {
  build(1);
  begin();
  hit("Untagged");
  hit("Bonus");
  EXPECT_EQ(windows->outcome(), Popwindows::Outcome::Open);
  EXPECT_EQ(health->fillAmount, 1.0f);
  hit("MajorEnemy");
  EXPECT_EQ(windows->outcome(), Popwindows::Outcome::Lost);
}

TEST_F(ContactRules, AMajorEnemyTriggerFailsOnlyWhileTheLevelRuns) {
  build(1);
  begin();
  // The flag is set by hand while the outcome is still Open, which shows that the handler goes by
  // the flag.
  Popwindows::gameEnd = true;
  rules().OnTriggerStay(other("MajorEnemy"));
  EXPECT_EQ(windows->outcome(), Popwindows::Outcome::Open);
  EXPECT_FALSE(rules().ParkImage->activeSelf()) << "any other trigger hides the hint once the end flag is set";
  Popwindows::gameEnd = false;
  rules().OnTriggerStay(other("MajorEnemy"));
  EXPECT_EQ(windows->outcome(), Popwindows::Outcome::Lost);
}

TEST_F(ContactRules, TheThirdBonusWinsAndAFourthWinsNothingMore) {
  build(1);
  begin();
  // The third bonus wins; the fourth is still counted and destroyed, but the cash stays at the 400
  // of one win.
  for (int i = 1; i <= 4; ++i) {
    GameObject& bonus = other("Bonus");
    rules().OnTriggerEnter(bonus);
    EXPECT_TRUE(engine().destroyPending(bonus));
    EXPECT_EQ(windows->outcome(), i >= 3 ? Popwindows::Outcome::Won : Popwindows::Outcome::Open) << i;
    if (i == 3) {
      EXPECT_FALSE(rules().sounds->activeSelf());
    }
  }
  EXPECT_EQ(rules().bonus_check, 4);
  EXPECT_EQ(cash(), 400);
}

// Riding into the spot through the physics world: one win, the voice of the spot's tag.
TEST_F(ContactRules, ParkingWinsOnceWithTheSpotsVoice) {
  struct Case {
    int level;
    const char* voice;
  };
  for (const Case c : {Case{1, "male"}, Case{2, "female"}, Case{28, nullptr}}) {
    start();
    // The static references are cleared between cases so that the new rig's objects can take their
    // place; a controller that finds another one registered does no start-up work.
    Popwindows::instance.reset();
    GameController::ins.reset();
    build(c.level);
    begin();
    GameObject& spot = *spots[c.level - 1];
    ASSERT_TRUE(spot.activeSelf());
    auto* body = bikes[0]->GetComponent<Rigidbody>();
    // The bike is set 0.6 above the spot and the physics steps find the contact themselves, so the
    // win may be reported on several frames and must still pay once.
    body->Teleport(spot.transform().position() + Vec3{0, 0.6f, 0}, Quat::identity());
    frames(10);
    EXPECT_EQ(windows->outcome(), Popwindows::Outcome::Won) << c.level;
    EXPECT_FALSE(spot.transform().Find("Trigger")->gameObject().activeSelf());
    EXPECT_TRUE(rules().blackCanvas->activeSelf());
    EXPECT_EQ(cash(), c.level == 1 ? 400 : 500);
    std::vector<std::string> voices;
    for (auto& shot : gameplay->SFXsource->takeOneShots()) voices.push_back(shot.clip->name);
    if (c.voice)
      EXPECT_EQ(voices, std::vector<std::string>{c.voice}) << c.level;
    else
      EXPECT_TRUE(voices.empty()) << "an untagged spot plays no voice";
    frames(60);
    EXPECT_FALSE(rules().blackCanvas->activeSelf());
    EXPECT_TRUE(shown(windows->success));
  }
}

TEST_F(ContactRules, ParkingAfterTheCountDownRanOutChangesNothing) {
  build(1);
  begin();
  // Less than one frame of time is left, so the level is lost before the bike parks. The 70 frames
  // after parking match the 10 + 60 in which a real win pays and opens its window, so a late win
  // would show here.
  windows->myTimer = 0.001f;
  frames(3);
  ASSERT_EQ(windows->outcome(), Popwindows::Outcome::Lost);
  rules().OnTriggerStay(spots[0]->transform().Find("Trigger")->gameObject());
  frames(70);
  EXPECT_EQ(cash(), 0);
  EXPECT_TRUE(shown(windows->fail));
  EXPECT_FALSE(shown(windows->success));
  EXPECT_TRUE(gameplay->SFXsource->takeOneShots().empty());
}

TEST_F(ContactRules, NexttargetShowsTheSpotItsIndexTableNames) {
  // Pairs of level and spot index. The index follows no fixed distance from the level: 18 leads on
  // to 20, but 19 back to 15. Levels 0 and 26 give -1, no next spot.
  const std::pair<int, int> table[] = {{1, 3}, {18, 20}, {19, 15}, {25, 21}, {26, -1}, {0, -1}};
  for (auto [level, index] : table) EXPECT_EQ(GameController::nextSpotIndex(level), index) << level;
  build(19);
  begin();
  auto& r = rules();
  // The weak handle turns empty once the spot is destroyed, which a raw pointer could not tell;
  // the frame run after Nexttarget() lets the destruction take effect.
  Weak<GameObject> own(spots[18]);
  r.Nexttarget();
  frames(1);
  EXPECT_FALSE(own) << "the level's own spot is gone";
  EXPECT_TRUE(spots[15]->activeSelf());
  EXPECT_TRUE(r.runner->activeSelf());
  EXPECT_EQ(r.PizzaDelivered, 1);
  EXPECT_EQ(bikes[0]->GetComponent<Rigidbody>()->constraints, RigidbodyConstraints::FreezeAll)
      << "with no marker to find, the delivery count completes the level at once";
  EXPECT_EQ(windows->outcome(), Popwindows::Outcome::Won);
}

TEST_F(ContactRules, ASecondControllerDoesNoStartUpWork) {
  build(1);
  // The second bike is switched on before the first frame, so both controllers start in the same
  // run. The rig's own one holds the static reference, and the other bike stays at the origin, not
  // placed.
  bikes[1]->SetActive(true);
  frames(2);
  EXPECT_EQ(GameController::ins.get(), &rules());
  EXPECT_NEAR(bikes[1]->transform().position().x, 0, 0.01f);
  EXPECT_NEAR(bikes[1]->transform().position().z, 0, 0.01f);
}

TEST_F(ContactRules, GamePlayKeepsTheCameraOffTheOtherBikes) {
  build(1, "Motorbike2");
  frames(2);
  EXPECT_EQ(gameplay->chosenBike(), bikes[1]);
  EXPECT_EQ(GamePlay::ins.get(), gameplay);
}

}  // namespace
}  // namespace ct::test
