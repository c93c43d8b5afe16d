#pragma once
#include <memory>

#include "app/cli/Options.h"

namespace ct {
class Engine;
}

namespace ct::cli {

constexpr unsigned kHeadlessSeed = 1;

// --seed when given; otherwise the fixed kHeadlessSeed for scripts and the clock in the window.
unsigned sessionSeed(const Options& options);

// One run of the game: the engine on the data folder, its services, the scenes, and "Boot"
// started; Boot opens the first screen once the advert configuration is in (at once offline).
std::unique_ptr<Engine> startSession(const Options& options);

// Runs frames of no length until "Boot" has handed over to the first screen (as long as Boot
// waits at most, in real time), so a script starts on that screen however slow the network
// is, with the game's clock where it was.
void awaitFirstScreen(Engine& engine);

}  // namespace ct::cli
