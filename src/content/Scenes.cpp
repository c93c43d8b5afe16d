#include "content/Scenes.h"

#include "runtime/Engine.h"

namespace ct {

void registerScenes(Engine& engine, std::string firstScene) {
  auto& scenes = engine.scenes();
  scenes.Register("Boot", [firstScene](Engine& e) { scenes::buildBoot(e, firstScene); });
  scenes.Register("MainMenu", scenes::buildMainMenu);
  scenes.Register("LevelSelection", scenes::buildLevelSelection);
  scenes.Register("Loading", scenes::buildLoading);
  scenes.Register("MainScene", scenes::buildMainScene);
}

}  // namespace ct
