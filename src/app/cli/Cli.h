#pragma once
#include <functional>

namespace ct::cli {

struct Options;
class ScriptRunner;

// What a front end adds to the command line; both empty in a build without a window.
struct Frontend {
  // Plays the game in a window.
  std::function<int(const Options&)> play;
  // Adds script commands of its own to the headless runner (e.g. "screenshot").
  std::function<void(ScriptRunner&)> extendScripts;
};

// Parses the command line and runs the chosen mode: the desktop game, the headless script
// runner, or one of the inspection commands (settings, progress, notifications).
int main(int argc, char** argv, const Frontend& frontend);

}  // namespace ct::cli
