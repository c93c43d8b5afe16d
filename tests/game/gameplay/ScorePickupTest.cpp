/*
 * Drops bodies through coin triggers and reads what the level's score panel, sound and coin count
 * make of it. A coin is taken only by a body carrying a CollisionChecker, and only while the level
 * is not yet completed. LevelRig supplies the manager that the coins report to, so it is built in
 * SetUp() before any coin.
 */
#include <gtest/gtest.h>

#include "game/gameplay/LevelRig.h"
#include "game/gameplay/ScorePickup.h"
#include "runtime/physics/ContactProbe.h"
#include "runtime/SavedSettings.h"
#include "runtime/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// Coins on the route, in real physics: a body falls through each coin's trigger.
class ScorePickupTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine().settings().SetInt("CurrentLevel", 1);
    rig = std::make_unique<LevelRig>(engine(), std::vector<std::vector<float>>{{30}});
    step();
  }
  GameObject& coin(Vec3 at) {
    GameObject& c = box(engine(), "Pickup", at, {3, 3, 3}, true);
    c.AddComponent<ScorePickup>();
    return c;
  }
  // The body starts 3 above the coin's centre, clear of the trigger, whose top is at 1.5, so it
  // has to fall in and cause an enter event. The CollisionChecker is the one difference between a
  // player's vehicle and a stranger.
  Rigidbody& dropThrough(Vec3 at, bool playerVehicle) {
    Rigidbody& body = ball(engine(), "Body", at + Vec3{0, 3, 0}, 0.5f);
    if (playerVehicle) body.gameObject().AddComponent<CollisionChecker>();
    return body;
  }
  std::string score() { return rig->gm->ScorePanelValue->GetComponent<Text>()->text; }
  bool pickupSoundPlayed() { return rig->gm->pickup_sound->GetComponent<AudioSource>()->isPlaying(); }
  std::unique_ptr<LevelRig> rig;
};

struct Pass {
  const char* name;
  bool playerVehicle;
  const char* score;
  bool coinLeft;
};

class ScorePickupPasses : public ScorePickupTest, public ::testing::WithParamInterface<Pass> {};

TEST_P(ScorePickupPasses, OnlyThePlayersVehicleTakesACoin) {
  // A weak handle turns false when the coin is destroyed, where a plain pointer would be left
  // dangling.
  Weak<GameObject> c(&coin({0, 0, 0}));
  dropThrough({0, 0, 0}, GetParam().playerVehicle);
  step(120, 0.02f);
  EXPECT_EQ(score(), GetParam().score);
  EXPECT_EQ(static_cast<bool>(c), GetParam().coinLeft);
  EXPECT_EQ(pickupSoundPlayed(), GetParam().playerVehicle);
}

INSTANTIATE_TEST_SUITE_P(Bodies, ScorePickupPasses,
                         ::testing::Values(Pass{"Vehicle", true, "1", false}, Pass{"Stranger", false, "0", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScorePickupTest, EachCoinCountsOnceAndTheCountFeedsTheCompletionFields) {
  coin({0, 0, 0});
  coin({10, 0, 0});
  dropThrough({0, 0, 0}, true);
  dropThrough({10, 0, 0}, true);
  // A second vehicle through the first coin's place finds it gone.
  dropThrough({0, 4, 0}, true);
  // 3.2 s, longer than in the other tests, because the third body starts at y = 7 and must also
  // fall past the first coin's place.
  step(160, 0.02f);
  EXPECT_EQ(score(), "2");
  EXPECT_EQ(rig->gm->tempCoinCount, 2);
}

TEST_F(ScorePickupTest, AfterTheRatingACoinNeitherCountsNorChangesTheStars) {
  // Set by hand to stand for a level already rated; the coin must then stay in place, and 3 stars
  // must remain 3.
  rig->gm->isLevelCompleted = true;
  rig->gm->stars = 3;
  Weak<GameObject> c(&coin({0, 0, 0}));
  dropThrough({0, 0, 0}, true);
  step(120, 0.02f);
  EXPECT_EQ(score(), "0");
  EXPECT_EQ(rig->gm->stars, 3) << "what \"Next\" records";
  EXPECT_TRUE(c);
}

}  // namespace
}  // namespace ct::test
