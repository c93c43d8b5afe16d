/*
 * Keeps the running window in step with the saved settings. The toggles and resized only write
 * keys; follow, called each frame, compares the full screen and overlay keys with the values it
 * last saw and applies a change. A key press and the settings screen therefore take the same path.
 */
#include "app/desktop/WindowChoices.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "app/desktop/DesktopApp.h"
#include "game/frontend/SettingsMenu.h"
#include "runtime/SavedSettings.h"

namespace ct::desktop {

void WindowChoices::startWith(const SavedSettings& settings, DesktopOptions& options) {
  const int width = settings.GetInt(settingsKey::WindowWidth, options.width);
  const int height = settings.GetInt(settingsKey::WindowHeight, options.height);
  // The size is taken as a pair, so one bad value leaves both defaults. The least height is 320 *
  // 9 / 16 = 180.
  if (width >= kSmallest && width <= kLargest && height >= kSmallest * 9 / 16 && height <= kLargest) {
    options.width = width;
    options.height = height;
  }
  options.fullscreen = settings.GetInt(settingsKey::Fullscreen, options.fullscreen ? 1 : 0) != 0;
  options.overlay = settings.GetInt(settingsKey::FrameCounter, options.overlay ? 1 : 0) != 0;
}

// Remembers the keys' present values beside the running state, so a start in full screen with the
// key at 0 stays that way until the key next changes.
WindowChoices::WindowChoices(SavedSettings& settings, bool fullscreen, bool overlay)
    : settings_(settings),
      fullscreen_(fullscreen),
      overlay_(overlay),
      fullscreenKey_(settings.GetInt(settingsKey::Fullscreen, fullscreen ? 1 : 0)),
      overlayKey_(settings.GetInt(settingsKey::FrameCounter, overlay ? 1 : 0)),
      quality_(settings.GetInt(settingsKey::Quality, 1)) {}

void WindowChoices::follow(SDL_Window* window) {
  quality_ = settings_.GetInt(settingsKey::Quality, 1);
  if (const int key = settings_.GetInt(settingsKey::Fullscreen, fullscreenKey_); key != fullscreenKey_) {
    fullscreenKey_ = key;
    // SDL is called only when the state really differs, for example not when the key goes from 1
    // to 2.
    if (fullscreen_ != (key != 0)) {
      fullscreen_ = key != 0;
      if (window) SDL_SetWindowFullscreen(window, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
  }
  if (const int key = settings_.GetInt(settingsKey::FrameCounter, overlayKey_); key != overlayKey_) {
    overlayKey_ = key;
    overlay_ = key != 0;
  }
}

void WindowChoices::toggleFullscreen() { settings_.SetInt(settingsKey::Fullscreen, fullscreen_ ? 0 : 1); }

void WindowChoices::toggleOverlay() { settings_.SetInt(settingsKey::FrameCounter, overlay_ ? 0 : 1); }

void WindowChoices::resized(int width, int height) {
  // Full screen sizes are ignored so that the last windowed size survives for the next start.
  if (fullscreen_ || width < kSmallest || height < kSmallest * 9 / 16) return;
  if (settings_.GetInt(settingsKey::WindowWidth) == width && settings_.GetInt(settingsKey::WindowHeight) == height) return;
  settings_.SetInt(settingsKey::WindowWidth, width);
  settings_.SetInt(settingsKey::WindowHeight, height);
}

}  // namespace ct::desktop
