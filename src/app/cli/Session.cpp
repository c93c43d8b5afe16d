#include "app/cli/Session.h"
#include "game/common/SceneNames.h"

#include "content/Scenes.h"
#include "runtime/Engine.h"

namespace ct::cli {

void installServices(Engine& engine, const Options& options);

std::unique_ptr<Engine> startSession(const Options& options) {
  EngineOptions engineOptions;
  engineOptions.dataFolder = options.dataDir;
  engineOptions.identifier = options.appId;
  engineOptions.seed = options.seed;
  auto engine = std::make_unique<Engine>(engineOptions);
  installServices(*engine, options);
  registerScenes(*engine, options.scene.empty() ? std::string(scene::LevelSelection) : options.scene);
  engine->scenes().LoadScene(scene::Boot);
  engine->Step(0.0f);  // builds "Boot"
  return engine;
}

}  // namespace ct::cli
