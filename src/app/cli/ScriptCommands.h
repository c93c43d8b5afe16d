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

// Driving: hold, release, press, key, drive-to, expect-near, expect-moving, expect-still.
std::vector<std::pair<std::string, ScriptRunner::Handler>> driveCommands(ScriptRunner& runner);

// The object tree with active flags, texts and clickable flags, two spaces a level; objects
// of the 3D world (no rect) also show their world position, to three decimals.
void dumpTree(const std::vector<GameObject*>& roots, std::ostream& out);

}  // namespace ct::cli
