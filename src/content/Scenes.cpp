#include "content/Scenes.h"

#include "game/common/SceneNames.h"

#include "runtime/Engine.h"

namespace ct {

void registerBikeScenes(Engine& engine);

void registerScenes(Engine& engine, std::string firstScene) {
  auto& scenes = engine.scenes();
  scenes.Register(std::string(scene::Boot), [firstScene](Engine& e) { scenes::buildBoot(e, firstScene); });
  scenes.Register(std::string(scene::MainMenu), scenes::buildMainMenu);
  scenes.Register(std::string(scene::Customization), scenes::buildCustomization);
  scenes.Register(std::string(scene::LevelSelection), scenes::buildLevelSelection);
  scenes.Register(std::string(scene::Loading), scenes::buildLoading);
  scenes.Register(std::string(scene::MainScene), scenes::buildMainScene);
  scenes.Register(std::string(scene::Settings), scenes::buildSettings);
  scenes.Register("TestDrive", scenes::buildTestDrive);
  registerBikeScenes(engine);
}

}  // namespace ct
