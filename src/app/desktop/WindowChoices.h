#pragma once

struct SDL_Window;

namespace ct {
class SavedSettings;
}

namespace ct::desktop {

struct DesktopOptions;

// The window's choices kept in the saved settings: full screen ("Fullscreen", which F11 also
// flips), the windowed size ("WindowWidth", "WindowHeight"), the frame counter overlay
// ("FrameCounter", which F3 also flips) and the drawing quality ("Quality"). A change made on
// the settings screen takes effect in the next frame.
class WindowChoices {
 public:
  static constexpr int kSmallest = 320, kLargest = 16384;

  // The options the player chose last time, over the defaults.
  static void startWith(const SavedSettings& settings, DesktopOptions& options);

  WindowChoices(SavedSettings& settings, bool fullscreen, bool overlay);
  // Follows the saved keys when they changed since the last frame.
  void follow(SDL_Window* window);
  void toggleFullscreen();
  void toggleOverlay();
  // The window's new size, kept while it is not full screen.
  void resized(int width, int height);

  bool overlay() const { return overlay_; }
  int quality() const { return quality_; }

 private:
  SavedSettings& settings_;
  bool fullscreen_, overlay_;
  int fullscreenKey_, overlayKey_;  // the keys' values when last followed
  int quality_ = 1;
};

}  // namespace ct::desktop
