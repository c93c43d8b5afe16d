#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>

#include "WindowFixture.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/OffscreenRenderer.h"
#include "content/UiKit.h"
#include "runtime/GameObject.h"
#include "runtime/render/Camera.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Button.h"

namespace ct::test {
namespace {

class Script : public Behaviour<Script> {
 public:
  std::function<void(Engine&)> each;
  void Update() override {
    if (each) each(engine());
  }
};

class Window : public WindowFixture {};

TEST_F(Window, AClickOnADrawnButtonReachesItsListenerAndAClickBesideItDoesNot) {
  Button& go = ui::button(engine(), ui::canvas(engine(), "Canvas"), "Go", {{0, 0}, {300, 200}, {200, 100}}, "Go");
  int clicks = 0;
  go.onClick.AddListener([&] { ++clicks; });
  long long presented = 0;
  desktop::DesktopOptions options;
  options.onPresented = [&](long long frame) {
    presented = frame;
    // The default window is 1280x720: reference pixels are window pixels, y from the top.
    if (frame == 3) {
      push(SDL_MOUSEBUTTONDOWN, 300, 520);
      push(SDL_MOUSEBUTTONUP, 300, 520);
    }
    if (frame == 6) {
      push(SDL_MOUSEBUTTONDOWN, 700, 520);
      push(SDL_MOUSEBUTTONUP, 700, 520);
    }
    if (frame == 9) push(SDL_QUIT);
  };
  EXPECT_EQ(desktop::runDesktop(engine(), options), 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(presented, 9);
}

TEST_F(Window, TheGamesQuitEndsTheRunAndWhatItSavedIsThereNextTime) {
  auto& script = engine().CreateObject("Quitter").AddComponent<Script>();
  script.each = [](Engine& e) {
    if (e.time().frameCount == 4) {
      e.settings().SetInt("WindowTestRuns", e.settings().GetInt("WindowTestRuns") + 1);
      e.application().Quit();
    }
  };
  long long presented = 0;
  desktop::DesktopOptions options;
  options.maxFrames = 100;
  options.onPresented = [&](long long frame) { presented = frame; };
  EXPECT_EQ(desktop::runDesktop(engine(), options), 0);
  EXPECT_EQ(presented, 4);  // frames 0..3 were shown; frame 4 quit before drawing
  start();
  EXPECT_EQ(engine().settings().GetInt("WindowTestRuns"), 1);
}

TEST_F(Window, KeysAndTheFrameClockReachTheGame) {
  std::vector<long long> escapes;
  float horizontal = 0;
  float longestStep = 0;
  auto& script = engine().CreateObject("Keys").AddComponent<Script>();
  script.each = [&](Engine& e) {
    if (e.input().GetKeyDown("escape")) escapes.push_back(e.time().frameCount);
    horizontal = std::min(horizontal, e.input().GetAxis("Horizontal"));
    longestStep = std::max(longestStep, e.time().unscaledDeltaTime);
  };
  desktop::DesktopOptions options;
  options.maxFrames = 50;
  // The key's axis ramps: held for 40 frames (well over half a second) it is all the way.
  options.onPresented = [&](long long frame) {
    if (frame == 2) push(SDL_KEYDOWN, 0, 0, SDLK_ESCAPE);
    if (frame == 3) push(SDL_KEYUP, 0, 0, SDLK_ESCAPE);
    if (frame == 5) push(SDL_KEYDOWN, 0, 0, SDLK_a);
    if (frame == 45) push(SDL_KEYUP, 0, 0, SDLK_a);
  };
  EXPECT_EQ(desktop::runDesktop(engine(), options), 0);
  EXPECT_EQ(escapes, (std::vector<long long>{2}));
  EXPECT_EQ(horizontal, -1.0f);
  EXPECT_GT(longestStep, 0.0f);
  EXPECT_LE(longestStep, 0.1f);  // real frame times, capped
}

// A screen where nothing changes is drawn once and then left as it is, while the loop goes
// on; each change (a shape moved or repainted, a text or a picture's colour, a click) is
// drawn in the frame it happens in, and only that frame.
TEST_F(Window, AStillScreenIsNotDrawnAgainAndEachChangeIsDrawnInItsOwnFrame) {
  auto& camera = engine().CreateObject("Main Camera");
  camera.transform().localPosition = {0, 2, -8};
  camera.AddComponent<Camera>();
  MeshRenderer& box = CreatePrimitive(engine(), PrimitiveShape::Box, "Box");
  GameObject& canvas = ui::canvas(engine(), "Canvas");
  Text& label = ui::text(engine(), canvas, "Label", {{0.5f, 0.8f}, {0, 0}, {400, 60}}, "still");
  Image& panel = ui::image(engine(), canvas, "Panel", {{0.2f, 0.2f}, {0, 0}, {100, 100}}, {0.2f, 0.4f, 0.8f, 1});
  Button& go = ui::button(engine(), canvas, "Go", {{0, 0}, {300, 200}, {200, 100}}, "Go");
  go.onClick.AddListener([&] { label.text = "clicked"; });
  const struct {
    long long frame;
    std::function<void()> change;
  } changes[] = {
      {10, [&] { box.transform().localPosition += Vec3{0.5f, 0, 0}; }},
      {20, [&] { box.material->color = {0.9f, 0.1f, 0.1f, 1}; }},
      {30, [&] { label.text = "changed"; }},
      {40, [&] { panel.color = {0.8f, 0.8f, 0.1f, 1}; }},
  };
  std::vector<long long> drawn;
  desktop::DesktopOptions options;
  options.maxFrames = 60;
  options.onDrawn = [&](long long frame) {
    if (frame >= 5) drawn.push_back(frame);  // the first frames show the window
  };
  options.onPresented = [&](long long frame) {
    for (const auto& c : changes)
      if (c.frame == frame + 1) engine().mainLoop().post(c.change);
    if (frame == 49) {  // handled at the top of frame 50
      push(SDL_MOUSEBUTTONDOWN, 300, 520);
      push(SDL_MOUSEBUTTONUP, 300, 520);
    }
  };
  EXPECT_EQ(desktop::runDesktop(engine(), options), 0);
  EXPECT_EQ(label.text, "clicked");
  EXPECT_EQ(drawn, (std::vector<long long>{10, 20, 30, 40, 50}));
}

// Slow movement alone is drawn once it adds up to a couple of pixels, and then at most every
// sixth frame (ten a second: a showroom's turn stays smooth and costs the rasteriser a sixth of
// what drawing every frame would); quick movement, and any movement while the pointer is
// held, as soon as it shows.
TEST_F(Window, SlowTurnsAreDrawnAtALowerRateAndQuickOrDraggedOnesAtOnce) {
  auto& camera = engine().CreateObject("Main Camera");
  camera.transform().localPosition = {0, 2, -8};
  camera.AddComponent<Camera>();
  MeshRenderer& box = CreatePrimitive(engine(), PrimitiveShape::Box, "Box");
  float degreesPerFrame = 0.05f;
  auto& script = box.gameObject().AddComponent<Script>();
  script.each = [&](Engine&) {
    box.transform().localRotation = box.transform().localRotation * Quat::euler(0, degreesPerFrame, 0);
  };
  // Frames 11-70 a crawl; 71-130 about three pixels a frame; 131-190 the same with the
  // pointer held down; 191-250 quick (about twelve pixels a frame).
  long long crawl = 0, pixel = 0, held = 0, quick = 0;
  desktop::DesktopOptions options;
  options.maxFrames = 250;
  options.onDrawn = [&](long long frame) {
    crawl += frame > 10 && frame <= 70;
    pixel += frame > 70 && frame <= 130;
    held += frame > 130 && frame <= 190;
    quick += frame > 190;
  };
  options.onPresented = [&](long long frame) {
    if (frame == 70) degreesPerFrame = 2.4f;
    if (frame == 130) push(SDL_MOUSEBUTTONDOWN, 40, 40);
    if (frame == 190) {
      push(SDL_MOUSEBUTTONUP, 40, 40);
      degreesPerFrame = 10;
    }
  };
  EXPECT_EQ(desktop::runDesktop(engine(), options), 0);
  EXPECT_GE(crawl, 1);
  EXPECT_LE(crawl, 10);
  EXPECT_GE(pixel, 9);
  EXPECT_LE(pixel, 10);
  EXPECT_EQ(held, 60);
  EXPECT_EQ(quick, 60);
}

// A screenshot before the window, on the same thread: the offscreen context must not stay
// current, or the window's context cannot be made current (the X server refuses it).
TEST_F(Window, AWindowOpensAfterAnOffscreenFrameOnTheSameThread) {
  desktop::OffscreenRenderer offscreen;
  Picture frame;
  std::string error;
  ASSERT_TRUE(offscreen.capture(engine(), frame, error)) << error;
  long long presented = 0;
  desktop::DesktopOptions options;
  options.maxFrames = 3;
  options.onPresented = [&](long long f) { presented = f; };
  EXPECT_EQ(desktop::runDesktop(engine(), options), 0);
  EXPECT_EQ(presented, 3);
  ASSERT_TRUE(offscreen.capture(engine(), frame, error)) << error;  // and back again
}

}  // namespace
}  // namespace ct::test
