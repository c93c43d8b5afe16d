#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>

#include "XvfbServer.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/OffscreenRenderer.h"
#include "content/UiKit.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Button.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class Script : public Behaviour<Script> {
 public:
  std::function<void(Engine&)> each;
  void Update() override {
    if (each) each(engine());
  }
};

void push(Uint32 type, int x = 0, int y = 0, SDL_Keycode key = SDLK_UNKNOWN) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
  } else if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  SDL_PushEvent(&e);
}

// Real windows on a virtual display of the test's own (Xvfb), rendered by Mesa.
class Window : public EngineFixture {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    server_ = new XvfbServer;
    std::string error;
    if (!server_->start(error)) failure_ = error;
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(failure_.empty()) << failure_;
  }

  static inline XvfbServer* server_ = nullptr;
  static inline std::string failure_;
};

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
