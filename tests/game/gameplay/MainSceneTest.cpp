/*
 * Plays the real MainScene from the phone call to the result window and checks what the player
 * would see. The fixture writes mode, level and vehicle to the settings, loads the scene, and then
 * moves simulated time on frame by frame, with clicks, keys or an autopilot as the player. Each
 * ride needs that order: `open()`, then `begin()` to get past the phone and the briefing, then
 * `drive()` or a loop of its own. Other tests only open the scene and check its layout and level
 * records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <set>

#include "game/GameTestSupport.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelAutopilot.h"
#include "game/gameplay/idlescript.h"
#include "game/progress/CoinWallet.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"
#include "support/ClickButton.h"

namespace ct::test {
namespace {

// Common ground for the tests below. Time passes only through `step()`, at 60 frames to the
// second, so the checks do not depend on the speed of the machine.
class MainSceneLevel : public GameTest {
 protected:
  // The settings have to be written before the load, since the scene picks its level and vehicle
  // from them. `level` counts from 1 within the mode, whereas `vehicle` is an index from 0.
  void open(const std::string& mode, int level, int vehicle = 0) {
    settings().SetString("Mode", mode);
    settings().SetInt("CurrentLevel", level);
    settings().SetInt("CurrentVehicleIndex", vehicle);
    load("MainScene");
  }
  void click(const std::string& path) { clickActiveButton(*engine, path); }
  // Rounds to the nearest whole frame: 1.05 s is 63 frames. Without the added half, a product just
  // under a whole number would lose a frame.
  void wait(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f)); }
  // A missing object counts as inactive, so a false result does not prove that the path exists.
  // Use `Find` where that difference matters.
  bool active(const std::string& path) {
    GameObject* o = engine->Find(path);
    return o && o->activeInHierarchy();
  }
  // Looked up on every call, so it follows the scene that is loaded now. It is valid only after
  // `open()`.
  GameManager& gm() { return *GameManager::Ins.get(); }
  // Answers the phone and presses "Start".
  void begin() {
    // The phone rings about 3.5 s after the scene opens, so 4 s leaves some room. The second wait
    // is for the briefing panel, which holds "Start" and appears after the call is answered.
    wait(4);
    click("Answer");
    wait(1);
    click("Start");
  }
  // The key goes down this frame and up the next.
  void key(const std::string& name) {
    engine->input().pressKey(name);
    step();
    engine->input().beginFrame();
    engine->input().releaseKey(name);
    step();
    engine->input().beginFrame();
  }
  // Returns as soon as the ride is decided, without running another frame, so a caller that checks
  // texts refreshed per frame must step once first. The limit is simulated time, 300 s being 18000
  // frames; running out of it returns Playing, which fails a test that expects Completed.
  LevelAutopilot::Outcome drive(float seconds = 300) {
    LevelAutopilot pilot(*engine);
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      // The pilot acts before the frame, so that its input takes effect in the `step()` that
      // follows.
      auto outcome = pilot.step();
      if (outcome != LevelAutopilot::Outcome::Playing) return outcome;
      step();
    }
    return LevelAutopilot::Outcome::Playing;
  }
};

// The completion window draws all three star slots, centred on it, each earned star in its slot.
TEST_F(MainSceneLevel, TheCompletionWindowDrawsThreeCentredStarSlots) {
  open("Cofee", 1);
  ASSERT_EQ(gm().uistars.size(), 3u);
  float middle = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    // `FindAll` rather than `Find`, because a duplicated slot must fail as well as a missing one.
    const auto slots = engine->FindAll("LevelCompletionPanel/StarSlot" + std::to_string(i + 1));
    ASSERT_EQ(slots.size(), 1u) << i;
    GameObject* slot = slots.front();
    EXPECT_TRUE(slot->activeSelf()) << "an empty slot is drawn too";
    // Adds up to the mean of the three positions: slots at -100, 0 and 100 give 0, while moving
    // the whole row by 10 gives 10.
    middle += slot->GetComponent<RectTransform>()->anchoredPosition.x / 3;
    EXPECT_EQ(gm().uistars[i]->transform().parent(), &slot->transform()) << i;
  }
  EXPECT_NEAR(middle, 0, 0.5f);
}

TEST_F(MainSceneLevel, ThePhoneRingsAfterTheOpeningFadeAndBringsTheBriefing) {
  open("Cofee", 1);
  EXPECT_TRUE(active("StartCharacter"));
  EXPECT_FALSE(active("PauseBtn"));
  wait(3.3f);  // the fade lasts a second, the phone rings 2.5 s after it
  EXPECT_FALSE(active("StartPhone"));
  EXPECT_FALSE(active("faderpanel"));
  // 3.6 s in all, just past the ring at 3.5 s; the check before it at 3.3 s was just short of it.
  wait(0.3f);
  EXPECT_TRUE(active("StartPhone"));
  EXPECT_FALSE(active("StartUpPanel"));
  click("Answer");
  // Ten characters are out after 1.0 s and the eleventh is due at 1.1 s. The extra 0.05 s keeps
  // the check between two ticks, where a frame more or less does not matter.
  wait(1.05f);
  EXPECT_TRUE(active("StartUpPanel"));
  EXPECT_EQ(engine->Find("customer_text_val")->GetComponent<Text>()->text, gm().level().Customer_Pizza_info);
  const std::string& briefing = gm().level().Level_instructions;
  EXPECT_EQ(engine->Find("StartUpPanelVal")->GetComponent<Text>()->text, briefing.substr(0, 10))
      << "one character a tenth of a second";
  step(2);
  EXPECT_EQ(engine->Find("StartPhone"), nullptr) << "answered, the phone is gone";
}

// One ride: `level` is the number within the mode, counted from 1, and `record` the index expected
// in `Levels`, counted from 0.
struct Played {
  const char* mode;
  int level;
  int vehicle;
  int record;
};

class PlayedByAutopilot : public MainSceneLevel, public ::testing::WithParamInterface<Played> {};

TEST_P(PlayedByAutopilot, FromStartToTheStarsAndThePayment) {
  // A score above zero shows that the payment is added to it and does not replace it.
  settings().SetInt("TotalScore", 250);
  open(GetParam().mode, GetParam().level, GetParam().vehicle);
  EXPECT_EQ(gm().levelindex, GetParam().record);
  begin();
  EXPECT_EQ(active("TimerPanel"), std::string(GetParam().mode) != "Free");
  EXPECT_TRUE(active(gm().level().Level_Object->path()));
  const int deliveries = gm().deliveries();
  // Counts every child of the level object, ramps included. What stays put cancels out when the
  // count after the ride is subtracted, so the difference is the number of coins taken.
  const auto coinsOnTheRoute = gm().level().Level_Object->transform().childCount();
  EXPECT_EQ(engine->Find("remaining_deliveries")->GetComponent<Text>()->text, std::to_string(deliveries));
  // Gives a readable mismatch in place of a null dereference when the count is not shown.
  const auto ordersShown = [&] {
    GameObject* shown = engine->Find("Deliveries_Panel/OrdersCount");
    return shown ? shown->GetComponent<Text>()->text : std::string("(no count)");
  };
  // The count is refreshed by a frame, so one has to pass after "Start", and again after the last
  // delivery.
  step();
  EXPECT_EQ(ordersShown(), "0/" + std::to_string(deliveries));
  ASSERT_EQ(drive(), LevelAutopilot::Outcome::Completed);
  EXPECT_EQ(gm().ok_deliveries, deliveries);
  step();
  EXPECT_EQ(ordersShown(), std::to_string(deliveries) + "/" + std::to_string(deliveries)) << "counted after the last";
  // With two or three stars as the only accepted results, the choice of payment below covers both:
  // 1000 for three, 600 for two. From 250 the total becomes 1250 or 850.
  EXPECT_GE(gm().stars, 2);
  if (std::string(GetParam().mode) == "Free") {
    EXPECT_EQ(gm().stars, 3);
  }
  const int coins = gm().stars == 3 ? 1000 : 600;
  EXPECT_EQ(engine->Find("levelUpCoins")->GetComponent<Text>()->text, std::to_string(coins));
  EXPECT_EQ(engine->Find("totalScoreUp")->GetComponent<Text>()->text, std::to_string(250 + coins));
  EXPECT_EQ(settings().GetInt("TotalScore"), 250 + coins);
  // The wallet holds the payment alone; the 250 was put in the score setting and is not part of
  // its balance.
  EXPECT_EQ(CoinWallet::current().balance("coins"), coins);
  // A checkpoint that was passed is destroyed, so its handle reads null; one that was missed would
  // still give an object.
  for (auto& checkpoint : gm().level().Cheeckpoints) EXPECT_EQ(checkpoint.get(), nullptr) << "every one passed";
  EXPECT_EQ(gm().cutscenechar_clone.get(), nullptr);
  EXPECT_FALSE(active("PauseBtn"));
  // Each coin the ride went through is gone and counted once among the pickups.
  const auto taken = coinsOnTheRoute - gm().level().Level_Object->transform().childCount();
  EXPECT_EQ(engine->Find("CompletionScorevalue")->GetComponent<Text>()->text, std::to_string(taken));

  // Behind the result the vehicle does not drive, from the keyboard either.
  engine->input().setAxis("Vertical", 1);
  // Two seconds of full throttle would clearly move a vehicle that still listened to the axis. The
  // small speed limit allows for what is left of settling.
  wait(2);
  engine->input().setAxis("Vertical", 0);
  auto* body = gm().vehicle().player_vehicle->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_LT(body->velocity().length(), 0.5f);
}

// The last number is the expected record: "Free" 3 is record 2, as it would be in "Cofee", while
// "Stunt" 1 starts at record 25. The four rides use a different vehicle each.
INSTANTIATE_TEST_SUITE_P(Levels, PlayedByAutopilot,
                         ::testing::Values(Played{"Cofee", 1, 0, 0}, Played{"Cofee", 5, 2, 4}, Played{"Free", 3, 1, 2},
                                           Played{"Stunt", 1, 3, 25}));

// The arrow rides on the vehicle, above the follow camera's eye (so in the picture it stands
// over the street ahead, above the horizon, and never on the road), in the picture's middle,
// and points at the target on every frame of a ride. Whichever way the target lies, ahead,
// beside or behind, the player sees the arrow's face, not its edge or its underside, and the
// arrow points that way in the picture.
class ArrowInView : public MainSceneLevel, public ::testing::WithParamInterface<int> {
 protected:
  // The model is a child with a rotation of its own: the parent arrow points along z at the
  // target, while the model is what the player sees.
  Transform& model() { return *gm().vehicle().Arrow->transform().Find("Model"); }
  Transform& eye() { return engine->Find("Maincamera")->transform(); }
  // Brings a world point into the camera's space: x to the right, y up and z the depth. Dividing x
  // and y by z gives the place in the picture.
  Vec3 seen(const Vec3& world) { return eye().rotation().inverse().rotate(world - eye().position()); }
  // Uses the whole matrix, so the model's scale counts as well as its position and rotation.
  Vec3 onModel(const Vec3& local) { return model().localToWorldMatrix().transformPoint(local); }
  // How squarely the arrow's face is turned to the eye: 1 face on, 0 edge on, below 0 its back.
  float facing() {
    // The model's local y axis is its face. The result is a cosine: 0.7 means turned about 45
    // degrees away from the eye.
    const Vec3 face = model().rotation().rotate({0, 1, 0});
    const Vec3 to = eye().position() - model().position();
    return face.dot(to) / to.length();
  }
  // Every shape of the arrow lies above the eye's height and inside the picture.
  void expectInPictureAboveTheRoad() {
    // tan 30° is about 0.577, so points must stay below 0.46 in height and, with a 16:9 picture,
    // within 0.36 to either side.
    const float half = std::tan(30.0f * 3.14159265f / 180);  // half the 60-degree view
    // Tip, tail and the two side points of the arrow in model units; if these fit, the flat shape
    // between them does too. A new model needs new numbers here and in the tip and tail used
    // further down.
    for (const Vec3 corner : {Vec3{0, 0, 0.95f}, Vec3{0, 0, -0.97f}, Vec3{-0.55f, 0, 0.1f}, Vec3{0.55f, 0, 0.1f}}) {
      const Vec3 world = onModel(corner);
      EXPECT_GT(world.y, eye().position().y + 0.1f) << "above the horizon, off the road";
      const Vec3 s = seen(world);
      // Has to come before the divisions by depth. A failure leaves this helper only, and the
      // calling test goes on.
      ASSERT_GT(s.z, 0) << "in front of the camera";
      EXPECT_LT(s.y / s.z, half * 0.8f) << "below the top of the picture";
      EXPECT_LT(std::fabs(s.x / s.z), half * 16 / 9 * 0.35f) << "in the middle of the picture";
    }
  }
};

TEST_P(ArrowInView, FloatsOverTheVehicleAboveTheRoadAndPointsAtTheTarget) {
  open("Cofee", 3, GetParam());
  begin();
  wait(1);
  Players& car = gm().vehicle();
  Transform& arrow = car.Arrow->transform();
  const Vec3 body = car.player_vehicle->transform().position();
  const Vec3 at = arrow.position();
  // Measured on the ground plane, since the arrow is meant to float well above the vehicle.
  EXPECT_LT(std::hypot(at.x - body.x, at.z - body.z), 2.0f) << "on the vehicle, not ahead of it";
  expectInPictureAboveTheRoad();
  LevelAutopilot pilot(*engine);
  // Four seconds of riding. The checks are assertions, so the first bad frame ends the test and
  // names itself.
  for (int frame = 0; frame < 240; ++frame) {
    pilot.step();
    step();
    const Vec3 to = gm().arrowtarget - arrow.position();
    const Vec3 ahead = arrow.rotation().rotate({0, 0, 1});
    // The cosine allows less than one degree of error, with the height difference included, so the
    // arrow must tilt towards the target as well as turn.
    ASSERT_GT(ahead.dot(to) / to.length(), 0.9999f) << "frame " << frame;
    ASSERT_GT(facing(), 0.7f) << "frame " << frame;
  }
}

TEST_P(ArrowInView, ShowsItsFaceAndTheTargetsSideWhereverTheTargetLies) {
  open("Cofee", 3, GetParam());
  begin();
  wait(1);
  // Taken once, before any target is moved, so that all cases refer to the same view.
  const Vec3 forward = eye().rotation().rotate({0, 0, 1}), right = eye().rotation().rotate({1, 0, 0});
  struct Case {
    const char* where;
    Vec3 way;
    float screenX, screenY;  // the way from the arrow's tail to its tip in the picture
  };
  for (const Case& c : {Case{"ahead", forward, 0, 1}, Case{"right", right, 1, 0}, Case{"left", right * -1, -1, 0},
                        Case{"behind", forward * -1, 0, -1}, Case{"ahead right", forward + right, 1, 1}}) {
    SCOPED_TRACE(c.where);
    // The camera looks partly downwards, so the height is dropped first and the rest is then
    // stretched to 30. Each target therefore lies on the ground at the same distance, the diagonal
    // one included.
    Vec3 way{c.way.x, 0, c.way.z};
    way = way * (30 / way.length());
    gm().arrowtarget = Vec3{model().position().x, 0, model().position().z} + way;
    // The arrow turns to the new target during a frame; measured before it, the pose would belong
    // to the previous case.
    step();
    EXPECT_GT(facing(), 0.75f);
    const Vec3 tip = seen(onModel({0, 0, 0.95f})), tail = seen(onModel({0, 0, -0.97f}));
    // Tip and tail are each divided by their own depth before subtracting, which gives the
    // direction as drawn, with perspective.
    const float dx = tip.x / tip.z - tail.x / tail.z, dy = tip.y / tip.z - tail.y / tail.z;
    const float length = std::hypot(dx, dy);
    // Also guards the division below, since an arrow seen end on would have almost no length.
    ASSERT_GT(length, 0.1f) << "seen at its length, not end on";
    // Cosine between the drawn direction and the wanted one; 0.9 allows about 25 degrees. Dividing
    // by both lengths lets "ahead right" be written as (1, 1).
    EXPECT_GT((dx * c.screenX + dy * c.screenY) / (length * std::hypot(c.screenX, c.screenY)), 0.9f)
        << "points (" << dx << ", " << dy << ") in the picture";
    expectInPictureAboveTheRoad();
  }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, ArrowInView, ::testing::Values(0, 1, 2, 3));

TEST_F(MainSceneLevel, ARecordThatDoesNotExistOpensLevelOne) {
  // Created before the scene is opened, because the messages are written while it loads.
  LogCapture log;
  open("Cofee", 99, 17);
  EXPECT_EQ(gm().levelindex, 0);
  EXPECT_EQ(gm().SelectedCarNo, 0);
  EXPECT_TRUE(log.contains("Level 99 is not a level of mode \"Cofee\"; playing its first level"));
  EXPECT_TRUE(log.contains("Vehicle record 17 does not exist; driving vehicle 0"));
  begin();
  EXPECT_TRUE(active(gm().Player[0].player_vehicle->name));
}

// The result is kept the moment the level is completed: whichever button of the window the
// player presses then, the stars and the next level stay.
class ResultWindowButton : public MainSceneLevel, public ::testing::WithParamInterface<const char*> {};

// Completes level 1, remembers the saved file, presses one button and compares the file again.
TEST_P(ResultWindowButton, LeavesTheRecordedResult) {
  settings().SetString("Mode", "Cofee");
  load("LevelSelection");
  settings().SetInt("Complete", 1);
  open("Cofee", 1);
  begin();
  ASSERT_EQ(drive(), LevelAutopilot::Outcome::Completed);
  const int stars = gm().stars;
  ASSERT_GE(stars, 1);
  auto saved = readProgress("Cofee_Free");
  ASSERT_TRUE(saved);
  // The saved lists count from 0, so entry 0 holds the stars of level 1 and entry 1 tells whether
  // level 2 is open.
  EXPECT_EQ((*saved->getStars())[0], stars);
  EXPECT_EQ((*saved->getLevels())[1], 1) << "level 2 is open";
  // Compares raw bytes, so a change in any field is noticed, not only in the stars and levels
  // checked above. Writing the same content again is accepted.
  const std::string recorded = *readFileBounded(dir / "Cofee_Free.dat", 4096);
  click(GetParam());
  step(3);
  EXPECT_EQ(*readFileBounded(dir / "Cofee_Free.dat", 4096), recorded);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ResultWindowButton, ::testing::Values("Next", "Restart", "Home"));

// The instruction panel between deliveries lets the player ride on: Escape pauses over it,
// and the pause window on top takes Enter.
TEST_F(MainSceneLevel, ThePauseWindowOpensOverTheInstructionAndTakesTheKeys) {
  // This level has to have at least two deliveries, as the instruction panel appears between them;
  // the assertion below reports it if the record changes.
  open("Cofee", 8);
  ASSERT_GE(gm().deliveries(), 2);
  begin();
  LevelAutopilot pilot(*engine);
  // Rides until the panel opens, for at most 120 simulated seconds. If it never does, the loop
  // just ends and the assertion after it fails.
  for (int frame = 0; frame < 120 * 60 && !active("Instruction_panel"); ++frame) {
    pilot.step();
    step();
  }
  ASSERT_TRUE(active("Instruction_panel"));
  key("escape");
  EXPECT_TRUE(active("LevelPausePanel"));
  // Game time stands still, but frames still run, which is why the next key press is noticed.
  EXPECT_EQ(engine->time().timeScale, 0);
  key("return");
  EXPECT_FALSE(active("LevelPausePanel")) << "Enter resumes";
  EXPECT_TRUE(active("Instruction_panel")) << "the panel under the pause window kept its Ok";
  EXPECT_EQ(engine->time().timeScale, 1);
  // The same key again: with the pause window gone, Enter now reaches the Ok of the panel beneath.
  key("return");
  EXPECT_FALSE(active("Instruction_panel"));
}

// Every customer stands on what is under it, a pavement or a street's asphalt, and every
// parked car on its wheels: none floats, none is sunk.
TEST_F(MainSceneLevel, CustomersAndParkedCarsStandOnWhatIsUnderThem) {
  open("Cofee", 1);
  // The footprint of a ground piece as seen from above, with half sizes around its centre and the
  // height of its upper side.
  struct Slab {
    float x, z, halfX, halfZ, top;
  };
  std::vector<Slab> ground;
  for (const char* kind : {"Town/Streets/Road", "Town/Blocks/Pavement", "Town/Park/Lawn"})
    for (GameObject* o : engine->FindAll(kind)) {
      // The scale is taken as the full size of an upright box that is not rotated: a piece centred
      // at y 0.1 and 0.2 high has its top at 0.2.
      const Vec3 at = o->transform().position(), size = o->transform().localScale;
      ground.push_back({at.x, at.z, size.x / 2, size.z / 2, at.y + size.y / 2});
    }
  // Without this, renamed ground objects would leave the list empty and every surface at height 0.
  ASSERT_GT(ground.size(), 40u);
  // The highest piece under the point wins, so a pavement lying over a road counts as the ground.
  // Where there is none, the height is 0.
  auto surface = [&](float x, float z) {
    float top = 0;
    for (const Slab& g : ground)
      if (std::fabs(x - g.x) <= g.halfX && std::fabs(z - g.z) <= g.halfZ) top = std::max(top, g.top);
    return top;
  };
  int customers = 0;
  for (const LevelsInfo& level : gm().Levels)
    for (GameObject* spot : level.pizza_droppoint) {
      const Vec3 at = spot->transform().position();
      EXPECT_NEAR(at.y, surface(at.x, at.z), 1e-3f) << spot->path() << " at " << at.x << ", " << at.z;
      ++customers;
    }
  // Makes sure the loop really checked customers, as an empty list would pass unnoticed.
  EXPECT_GT(customers, 35);
  const auto cars = engine->FindAll("ParkedCar");
  ASSERT_FALSE(cars.empty());
  for (GameObject* car : cars) {
    // Starts far too large on purpose: a car without any child named "Wheel" keeps this value and
    // fails the check after the loop.
    float lowestGap = 1e9f;
    for (std::size_t i = 0; i < car->transform().childCount(); ++i) {
      GameObject& wheel = car->transform().GetChild(i).gameObject();
      if (wheel.name != "Wheel") continue;
      const Vec3 at = wheel.transform().position();
      // The wheel's x scale is its diameter. A centre at 0.4 with diameter 0.6 over ground at 0.1
      // gives 0.4 - 0.3 - 0.1 = 0, just touching.
      const float gap = at.y - wheel.transform().localScale->x / 2 - surface(at.x, at.z);
      EXPECT_GT(gap, -1e-3f) << "a wheel sunk at " << at.x << ", " << at.z;
      // No wheel may be sunk, but only the lowest one has to touch, so a car partly over a lower
      // surface still passes.
      lowestGap = std::min(lowestGap, gap);
    }
    EXPECT_NEAR(lowestGap, 0, 1e-3f) << "the car stands on its wheels";
  }
}

TEST_F(MainSceneLevel, TheRecordsDescribeThirtyFivePlayableLevels) {
  open("Cofee", 1);
  // An assertion, because the fixed indices up to 34 further down rely on this size.
  ASSERT_EQ(gm().Levels.size(), 35u);
  // Sets drop repeated texts, so their sizes tell how many different briefings and orders there
  // are.
  std::set<std::string> briefings, orders;
  auto total = [](const LevelsInfo& l) {
    return std::accumulate(l.Level_timeinSeconds.begin(), l.Level_timeinSeconds.end(), 0.0f);
  };
  for (std::size_t i = 0; i < gm().Levels.size(); ++i) {
    SCOPED_TRACE(i);
    const LevelsInfo& l = gm().Levels[i];
    briefings.insert(l.Level_instructions);
    orders.insert(l.Customer_Pizza_info);
    EXPECT_FALSE(l.Owner_reply.empty());
    ASSERT_GE(l.pizza_droppoint.size(), 1u);
    ASSERT_LE(l.pizza_droppoint.size(), 4u);
    // The three lists run in parallel, one entry per delivery. Equal sizes are asserted here
    // because the loop below uses one index for all of them.
    ASSERT_EQ(l.player_drop_point.size(), l.pizza_droppoint.size());
    ASSERT_EQ(l.Level_timeinSeconds.size(), l.pizza_droppoint.size());
    EXPECT_FALSE(l.Cheeckpoints.empty());
    for (std::size_t k = 0; k < l.pizza_droppoint.size(); ++k) {
      EXPECT_GT(l.Level_timeinSeconds[k], 0);
      GameObject* stop = l.player_drop_point[k];
      ASSERT_GE(stop->transform().childCount(), 1u);
      // The position among the children matters: the trigger must be the stop's first child, and
      // the customer the first child of its spot.
      EXPECT_EQ(stop->transform().GetChild(0).gameObject().tag, "Finish");
      GameObject* spot = l.pizza_droppoint[k];
      ASSERT_GE(spot->transform().childCount(), 2u);
      EXPECT_NE(spot->transform().GetChild(0).gameObject().GetComponent<idlescript>(), nullptr) << "customer first";
      EXPECT_NE(spot->transform().Find("pizamanstop"), nullptr);
      EXPECT_EQ(spot->transform().Find("pizamanstop")->gameObject().tag, "pizamanstop");
    }
  }
  EXPECT_GE(briefings.size(), 6u);
  EXPECT_GE(orders.size(), 25u);
  // Adds up the time limits of records 0 to 4 and 20 to 24. Both groups lie before the stunt
  // records, which start at 25.
  float early = 0, late = 0;
  for (int i = 0; i < 5; ++i) {
    early += total(gm().Levels[static_cast<std::size_t>(i)]);
    late += total(gm().Levels[static_cast<std::size_t>(20 + i)]);
  }
  EXPECT_GT(late, early) << "later levels are longer";
  for (std::size_t i = 25; i < 35; ++i) {
    auto* ramps = gm().Levels[i].Level_Object;
    EXPECT_GE(ramps->transform().childCount(), 1u) << "stunt level " << i << " has ramps";
  }
}

}  // namespace
}  // namespace ct::test
