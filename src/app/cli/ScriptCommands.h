#pragma once
#include <string>
#include <utility>
#include <vector>

#include "app/cli/ScriptRunner.h"

namespace ct {
class GameObject;
}

namespace ct::cli {

// The commands every script can use: scene, set, frames, wait, click, expect-*, dump.
std::vector<std::pair<std::string, ScriptRunner::Handler>> standardCommands(ScriptRunner& runner);

// The object tree with active flags, texts and clickable flags, two spaces a level.
void dumpTree(const std::vector<GameObject*>& roots, std::ostream& out);

}  // namespace ct::cli
