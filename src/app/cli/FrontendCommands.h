#pragma once
#include <string>
#include <utility>
#include <vector>

#include "app/cli/ScriptRunner.h"

namespace ct::cli {

// wallet, expect-wallet, drag, scroll: the commands the menus, garage and wardrobe need.
std::vector<std::pair<std::string, ScriptRunner::Handler>> frontendCommands(ScriptRunner& runner);

}  // namespace ct::cli
