#pragma once
#include <functional>

namespace ct::cli {

struct Options;
// Plays the game in a window; empty in a build without the desktop front end.
using PlayHandler = std::function<int(const Options&)>;

// Parses the command line and runs the chosen mode: the desktop game, the headless script
// runner, or one of the inspection commands (settings, progress, notifications).
int main(int argc, char** argv, const PlayHandler& play);

}  // namespace ct::cli
