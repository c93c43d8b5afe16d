/*
 * Plays a two-second clip on one object and checks the pose it leaves and the events it sends to a
 * receiver on the same object. The fixture fills in the clip before a frame runs, and the tests
 * advance time with chosen frame lengths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/GameObject.h"
#include "runtime/animation/Animation.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class Ending : public Behaviour<Ending>, public AnimationEventReceiver {
 public:
  bool OnAnimationEvent(std::string_view operation) override {
    return callOperation(*this, operation, {{"Landed", &Ending::Landed}, {"Halfway", &Ending::Halfway}});
  }
  void Landed() { heard.push_back("Landed"); }
  void Halfway() { heard.push_back("Halfway"); }
  std::vector<std::string> heard;
};

class AnimationTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    object = &engine().CreateObject("Badge");
    animation = &object->AddComponent<Animation>();
    ending = &object->AddComponent<Ending>();
    // Key times are in seconds, but event times are fractions of the clip: "Halfway" at 0.5 comes
    // after one second, "Landed" at the two-second end.
    animation->clip = {"fly",
                       2.0f,
                       false,
                       {{0.0f, Vec3{0, 0, 0}, std::nullopt, Vec3{1, 1, 1}}, {2.0f, Vec3{0, 4, 0}, std::nullopt, Vec3{0, 0, 0}}},
                       {{0.5f, "Halfway"}, {1.0f, "Landed"}}};
  }
  GameObject* object = nullptr;
  Animation* animation = nullptr;
  Ending* ending = nullptr;
};

TEST_F(AnimationTest, PlayPosesFromTheKeysAndFiresTheEventsOnce) {
  step(1, 0.0f);
  EXPECT_FALSE(animation->isPlaying());
  animation->Play();
  step(2, 0.5f);
  EXPECT_NEAR(object->transform().localPosition->y, 2.0f, 1e-5f);
  EXPECT_NEAR(object->transform().localScale->x, 0.5f, 1e-5f);
  EXPECT_EQ(ending->heard, std::vector<std::string>{"Halfway"});
  // A frame longer than what is left stops at the last key; the three that follow must not repeat
  // "Landed".
  step(1, 5.0f);
  step(3, 1.0f);
  EXPECT_EQ(ending->heard, (std::vector<std::string>{"Halfway", "Landed"}));
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_EQ(object->transform().localPosition, (Vec3{0, 4, 0}));
}

TEST_F(AnimationTest, ALoopingClipWrapsAndPlayingAgainStartsOver) {
  animation->clip.loop = true;
  animation->playAutomatically = true;
  step(1, 0.0f);
  step(5, 1.0f);  // two and a half laps
  // Five seconds pass the middle three times and the end twice, hence five events; the pose is one
  // second into the third lap.
  EXPECT_NEAR(object->transform().localPosition->y, 2.0f, 1e-5f);
  EXPECT_EQ(ending->heard.size(), 5u);
  animation->Play();
  // Play takes the first key's pose at once, before another step.
  EXPECT_EQ(object->transform().localPosition, (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace ct::test
