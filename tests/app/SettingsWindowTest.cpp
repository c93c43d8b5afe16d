/*
 * Runs the desktop loop on the settings scene in a real SDL window and plays a user through a
 * per-frame callback. At chosen frame numbers the callback queues mouse and key events or resizes
 * the window, and the loop handles them in later frames. The loop ends by itself after a set
 * number of frames, and only then are the recorded window flags and the saved settings checked.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>

#include "PictureCompare.h"
#include "WindowFixture.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/Gl.h"
#include "app/desktop/WindowChoices.h"
#include "content/Scenes.h"
#include "game/frontend/SettingsMenu.h"
#include "runtime/SavedSettings.h"

namespace ct::test {
namespace {

// Takes y from the top, as SDL does, so a place measured from the bottom is flipped by the caller:
// 300 up on a 720 high screen is passed as 420.
void click(int x, int yFromTop) {
  push(SDL_MOUSEBUTTONDOWN, x, yFromTop);
  push(SDL_MOUSEBUTTONUP, x, yFromTop);
}

void tap(SDL_Keycode key) {
  push(SDL_KEYDOWN, 0, 0, key);
  push(SDL_KEYUP, 0, 0, key);
}

// The picture on screen now, for a look with COURIER_KEEP_PICTURES=DIR.
void keep(const char* name) {
  const char* dir = std::getenv("COURIER_KEEP_PICTURES");
  if (!dir) return;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  Picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  Picture flipped = p;
  // OpenGL returns the bottom row first, so row 0 of the picture is copied from row h - 1.
  for (int y = 0; y < h; ++y)
    std::copy_n(&p.rgba[static_cast<std::size_t>(h - 1 - y) * w * 4], w * 4, &flipped.rgba[static_cast<std::size_t>(y) * w * 4]);
  std::string error;
  writePng(std::filesystem::path(dir) / name, flipped, error);
}

// The settings screen in a real window: its choices change the window at once and are kept.
class SettingsWindow : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // scene would be loaded on a half-made fixture.
    if (HasFatalFailure()) return;
    registerScenes(engine(), "Settings");
    engine().scenes().LoadScene("Settings");
    engine().Step(0.0f);
  }
  SavedSettings& settings() { return engine().settings(); }
};

TEST_F(SettingsWindow, FullScreenAndTheFrameCounterFollowTheScreenAndTheirKeys) {
  std::vector<Uint32> flags;
  desktop::DesktopOptions options;
  options.maxFrames = 40;
  options.onPresented = [&](long long frame) {
    // The mask includes the plain full screen bit, so either kind of full screen gives a nonzero
    // entry. It is read before this frame's input is queued.
    flags.push_back(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (frame == 3) keep("settings_window.png");
    // The "Full screen" switch sits at (310, 300) of the 1280x720 screen, y from the bottom.
    if (frame == 4) click(310, 720 - 300);
    if (frame == 14) tap(SDLK_F11);
    if (frame == 24) tap(SDLK_F3);
  };
  EXPECT_EQ(desktop::runDesktop(engine(), options), 0);
  ASSERT_EQ(flags.size(), 40u);
  EXPECT_EQ(flags[3], 0u);
  EXPECT_NE(flags[12], 0u) << "full screen a few frames after the click";
  EXPECT_EQ(flags[22], 0u) << "and back with F11";
  // F11 undid the click, so 0 is what stays saved, while the single F3 leaves the counter on.
  EXPECT_EQ(settings().GetInt(settingsKey::Fullscreen), 0);
  EXPECT_EQ(settings().GetInt(settingsKey::FrameCounter), 1);
}

TEST_F(SettingsWindow, TheWindowedSizeIsKeptForTheNextStart) {
  desktop::DesktopOptions options;
  options.maxFrames = 12;
  options.onPresented = [&](long long frame) {
    if (frame == 2) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 900, 720);
    if (frame == 8) keep("settings_window_900.png");
  };
  EXPECT_EQ(desktop::runDesktop(engine(), options), 0);
  EXPECT_EQ(settings().GetInt(settingsKey::WindowWidth), 900);
  EXPECT_EQ(settings().GetInt(settingsKey::WindowHeight), 720);
  desktop::DesktopOptions next;
  desktop::WindowChoices::startWith(settings(), next);
  EXPECT_EQ(next.width, 900);
  EXPECT_EQ(next.height, 720);
}

}  // namespace
}  // namespace ct::test
