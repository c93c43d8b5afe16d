/*
 * Ties scene names to the functions that build them. Both registerScenes overloads end in the
 * SceneManager one, which firstSceneNames also uses to list the scenes.
 */
#include "content/Scenes.h"

#include "game/common/SceneNames.h"

#include "runtime/Engine.h"

namespace ct {

void registerBikeScenes(SceneManager& scenes);

void registerScenes(Engine& engine, std::string firstScene) { registerScenes(engine.scenes(), std::move(firstScene)); }

void registerScenes(SceneManager& scenes, std::string firstScene) {
  // Captured by value, since the builder runs after this function has returned and its parameter
  // is gone.
  scenes.Register(std::string(scene::Boot), [firstScene](Engine& e) { scenes::buildBoot(e, firstScene); });
  scenes.Register(std::string(scene::MainMenu), scenes::buildMainMenu);
  scenes.Register(std::string(scene::Customization), scenes::buildCustomization);
  scenes.Register(std::string(scene::LevelSelection), scenes::buildLevelSelection);
  scenes.Register(std::string(scene::Loading), scenes::buildLoading);
  scenes.Register(std::string(scene::MainScene), scenes::buildMainScene);
  scenes.Register("TestDrive", scenes::buildTestDrive);
  registerBikeScenes(scenes);
  scenes.Register(std::string(scene::Settings), scenes::buildSettings);
}

// Registers into a temporary manager and reads the names back, so a newly registered scene appears
// here without a second list.
std::vector<std::string> firstSceneNames() {
  SceneManager scenes;
  registerScenes(scenes);
  std::vector<std::string> names;
  for (const auto& name : scenes.names())
    if (name != scene::Boot) names.push_back(name);
  return names;
}

}  // namespace ct
