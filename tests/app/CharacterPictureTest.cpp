/*
 * Poses characters in front of a camera, draws them offscreen and checks both pixels and the
 * places of their body parts. figure() builds a character and queues the state it is to be caught
 * in; pose() plays the queued states, so it comes after the figure() calls and before render().
 * Whether a figure shows is judged by drawing the scene with and without it and comparing single
 * pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "OffscreenSupport.h"
#include "game/common/CharacterBuilder.h"
#include "game/common/CharacterRig.h"
#include "runtime/GameObject.h"
#include "runtime/animation/Animator.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// Characters drawn as the player sees them: a row of figures in front of the camera.
class CharacterPicture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject& eye = engine().CreateObject("Camera");
    camera = &eye.AddComponent<Camera>();
    eye.transform().setPosition({0, 1.2f, -4.2f});
    eye.transform().setRotation(Quat::euler(6, 0, 0));
    GameObject& sun = engine().CreateObject("Sun");
    sun.AddComponent<Light>();
    sun.transform().setRotation(Quat::euler(50, 30, 0));
  }

  // A figure facing the camera, caught `lap` of the way into the state after easing into it.
  GameObject& figure(CharacterKind kind, CharacterLook look, float x, const char* state, float lap) {
    GameObject& c = BuildCharacter(engine(), look, kind, std::string("Figure") + state);
    c.transform().setPosition({x, 0, 0});
    c.transform().setRotation(Quat::euler(0, 180, 0));
    // The state name is kept as a bare pointer until pose() uses it, so it must live that long;
    // the tests pass string literals.
    posed.push_back({&c, state, lap});
    return c;
  }
  void pose() {
    // One step of zero length takes the new figures through a frame before their states are
    // played, without any time passing.
    step(1, 0.0f);
    for (auto& [c, state, lap] : posed) c->GetComponent<Animator>()->Play(state, lap);
    // Twelve steps of 1/60 s let 0.2 s pass between the Play calls and whatever is measured or
    // drawn.
    for (int i = 0; i < 12; ++i) step(1, 1.0f / 60.0f);
  }

  struct Posed {
    GameObject* figure;
    const char* state;
    float lap;
  };
  std::vector<Posed> posed;

  Picture render() {
    Picture p;
    std::string error;
    // An ASSERT cannot be used in a function that returns a value, so a failed capture is reported
    // and the picture is still returned.
    EXPECT_TRUE(offscreen().capture(engine(), p, error)) << error;
    return p;
  }

  // The same pixel differs with and without the figure in the picture.
  static bool covers(const Picture& with, const Picture& without, Vec3 screen) {
    const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
    const auto *a = pixelAt(with, x, y), *b = pixelAt(without, x, y);
    // The differences in red, green and blue are added up: 5 + 4 + 3 = 12 does not count as
    // covered, 5 + 5 + 3 = 13 does.
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 12;
  }

  Camera* camera = nullptr;
};

TEST_F(CharacterPicture, EveryFigureCoversItsHeadChestAndFeet) {
  CharacterLook rider;
  rider.headwear = Headwear::Helmet;
  rider.backpack = true;
  CharacterLook walker;
  walker.shirt = {0.15f, 0.55f, 0.25f, 1};
  walker.headwear = Headwear::Cap;
  CharacterLook customer;
  customer.shirt = {0.3f, 0.4f, 0.85f, 1};
  customer.glasses = true;
  // The four stand 1.6 apart, evenly about the camera's x = 0, so that none hides another.
  std::vector<GameObject*> figures = {&figure(CharacterKind::Rider, rider, -2.4f, "1", 0.3f),
                                      &figure(CharacterKind::Walker, walker, -0.8f, "walk", 0.2f),
                                      &figure(CharacterKind::Customer, customer, 0.8f, "receive", 0.2f),
                                      &figure(CharacterKind::Rider, rider, 2.4f, "4", 0.4f)};
  pose();
  const Picture p = render();
  keepPicture(p, "characters");
  // Hidden rather than destroyed, because their parts are still looked up and their positions read
  // after the empty picture is taken.
  for (GameObject* f : figures) f->SetActive(false);
  const Picture empty = render();
  for (GameObject* f : figures)
    for (const char* part : {"Skull", "Torso", "LeftFoot"}) {
      GameObject* piece = findPart(*f, part);
      ASSERT_NE(piece, nullptr) << part;
      EXPECT_TRUE(covers(p, empty, camera->WorldToScreenPoint(piece->transform().position()))) << f->name << " " << part;
    }
}

TEST_F(CharacterPicture, AWaveRaisesTheRightHandAboveTheHead) {
  GameObject& f = figure(CharacterKind::Rider, {}, 0, "1", 0.4f);
  pose();
  const Vec3 hand = findPart(f, "RightHand")->transform().position();
  const Vec3 head = findPart(f, "Head")->transform().position();
  EXPECT_GT(hand.y, head.y);
  keepPicture(render(), "wave");
}

// Holds both hands on a pair of grips, as the rider's hand component does on a bike.
class Grips : public Behaviour<Grips>, public AnimatorIkReceiver {
 public:
  void OnAnimatorIK(int) override {
    Animator* a = gameObject().GetComponent<Animator>();
    for (auto [goal, at] : {std::pair{AvatarIKGoal::LeftHand, left}, std::pair{AvatarIKGoal::RightHand, right}}) {
      a->SetIKPosition(goal, at);
      // Full weight puts the hand on its goal; a smaller one would leave it part of the way toward
      // the clip's own pose.
      a->SetIKPositionWeight(goal, 1);
    }
  }
  Vec3 left, right;
};

TEST_F(CharacterPicture, ASeatedRiderHoldsTheGripsWithItsKneesForward) {
  CharacterLook look;
  look.headwear = Headwear::Helmet;
  look.backpack = true;
  GameObject& rider = figure(CharacterKind::Rider, look, 0, "ride", 0);
  rider.transform().setRotation(Quat::euler(0, 90, 0));  // side on to the camera
  auto& grips = rider.AddComponent<Grips>();
  // Turned by 90 degrees the rider faces +x, so the grips are 0.5 ahead of it, 1.05 up and 0.25 to
  // each side, with the left one at +z.
  grips.left = {0.5f, 1.05f, 0.25f};
  grips.right = {0.5f, 1.05f, -0.25f};
  pose();
  // Another half second with the grips in force before the hands are measured.
  step(30, 1.0f / 60.0f);
  keepPicture(render(), "rider");
  EXPECT_LT((findPart(rider, "LeftHand")->transform().position() - grips.left).length(), 0.01f);
  EXPECT_LT((findPart(rider, "RightHand")->transform().position() - grips.right).length(), 0.01f);
  // Forward is +x here, so a seated rider's knees lie well past its hips; with legs hanging
  // straight they would be nearly level.
  EXPECT_GT(findPart(rider, "LeftKnee")->transform().position().x, findPart(rider, "Hips")->transform().position().x + 0.3f);
}

}  // namespace
}  // namespace ct::test
