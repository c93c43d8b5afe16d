#pragma once

namespace ct::cli {

// Parses the command line and runs the chosen mode: the desktop game, the headless script
// runner, or one of the inspection commands (settings, progress, notifications).
int main(int argc, char** argv);

}  // namespace ct::cli
