#include "app/cli/Session.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include "game/common/SceneNames.h"

#include "content/Scenes.h"
#include "runtime/Engine.h"

namespace ct::cli {

void installServices(Engine& engine, const Options& options);

unsigned sessionSeed(const Options& options) {
  if (options.seed) return *options.seed;
  // Scripts must replay the same way; a player should not see the same tips every launch.
  if (options.command == Command::Headless) return kHeadlessSeed;
  const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return static_cast<unsigned>(ticks ^ (ticks >> 32));
}

std::unique_ptr<Engine> startSession(const Options& options) {
  EngineOptions engineOptions;
  engineOptions.dataFolder = options.dataDir;
  engineOptions.identifier = options.appId;
  engineOptions.seed = sessionSeed(options);
  auto engine = std::make_unique<Engine>(engineOptions);
  installServices(*engine, options);
  registerScenes(*engine, options.scene.empty() ? std::string(scene::MainMenu) : options.scene);
  engine->scenes().LoadScene(scene::Boot);
  engine->Step(0.0f);  // builds "Boot"
  // Boot asks for the first screen once the advert configuration is in (at once offline); any
  // scene a script or the player asks for afterwards comes later and wins.
  engine->Step(0.0f);
  return engine;
}

void awaitFirstScreen(Engine& engine) {
  // A little beyond Boot's own limit: the frame that loads the first screen comes after it.
  const auto until = std::chrono::steady_clock::now() + kBootLongestWait + std::chrono::seconds(1);
  while (engine.scenes().activeSceneName() == scene::Boot && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine.Step(0.0f);
  }
}

}  // namespace ct::cli
