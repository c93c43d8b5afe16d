#pragma once
#include <memory>

#include "app/cli/Options.h"

namespace ct {
class Engine;
}

namespace ct::cli {

// One run of the game: the engine on the data folder, its services, the scenes, and the
// "Boot" scene loaded (it opens the first screen on the first frame).
std::unique_ptr<Engine> startSession(const Options& options);

}  // namespace ct::cli
