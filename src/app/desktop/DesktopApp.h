#pragma once
#include <functional>
#include <string>

namespace ct {
class Engine;
}
namespace ct::cli {
struct Options;
}

namespace ct::desktop {

struct DesktopOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool overlay = false;     // F3 toggles it
  long long maxFrames = 0;  // 0: until the window closes or the game quits
  std::string title = "Courier Town";
  // After each frame of the loop, with its number (1 for the first), whether it was drawn
  // or the screen kept the last drawn picture because nothing on it changed.
  std::function<void(long long frame)> onPresented;
  // After each frame that was drawn and shown.
  std::function<void(long long frame)> onDrawn;
};

// Plays the engine's game in a window at 60 frames a second until the window closes or
// the game asks to quit. The caller has registered the scenes and loaded the first one.
// Returns the process exit status: 0, or 4 when no window could be opened.
int runDesktop(Engine& engine, const DesktopOptions& options = {});

// The command line's play mode: a session on the options' data folder, in a window.
int playDesktop(const cli::Options& options);

}  // namespace ct::desktop
