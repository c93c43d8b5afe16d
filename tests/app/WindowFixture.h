#pragma once
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "XvfbServer.h"
#include "support/EngineFixture.h"

namespace ct::test {

// Real windows on a virtual display of the test suite's own (Xvfb), rendered by Mesa, with
// no sound device.
class WindowFixture : public EngineFixture {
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

// An input event as the display would send it: a left button at (x, y) in window pixels
// from the top, or a key.
inline void push(Uint32 type, int x = 0, int y = 0, SDL_Keycode key = SDLK_UNKNOWN) {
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

}  // namespace ct::test
