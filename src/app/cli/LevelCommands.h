#pragma once
#include <string>
#include <utility>
#include <vector>

#include "app/cli/ScriptRunner.h"

namespace ct::cli {

// `play-level [SECONDS] [until PATH]`: plays the started delivery level by autopilot until its completion
// or fail window is up; fails when neither comes within SECONDS of game time (default 600).
std::vector<std::pair<std::string, ScriptRunner::Handler>> levelCommands(ScriptRunner& runner);

}  // namespace ct::cli
