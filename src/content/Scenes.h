#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace ct {

class Engine;
class SceneManager;

// "Boot" waits at most this long (real time) for the advert configuration and its pictures
// before it opens the first screen.
inline constexpr std::chrono::seconds kBootLongestWait{3};

// Registers every scene of the game, in build order: "Boot", "MainMenu", "Customization", "LevelSelection",
// "Loading", "MainScene". "Boot" opens `firstScene` once the game's services are up.
void registerScenes(Engine& engine, std::string firstScene = "MainMenu");
void registerScenes(SceneManager& scenes, std::string firstScene = "MainMenu");
// The scenes a run may open first (`--scene`): every one but "Boot", in build order.
std::vector<std::string> firstSceneNames();

namespace scenes {
void buildBoot(Engine& engine, const std::string& firstScene);
void buildMainMenu(Engine& engine);
void buildCustomization(Engine& engine);
void buildLevelSelection(Engine& engine);
void buildLoading(Engine& engine);
void buildMainScene(Engine& engine);
// The settings screen, behind the main menu's gear button.
void buildSettings(Engine& engine);
void buildTestDrive(Engine& engine);
// The bike games: the two menus, the two shops, the parking level and the free ride.
void buildBikeDeliveries(Engine& engine);
void buildBikeShowroom(Engine& engine);
void buildInAppPurchase(Engine& engine);
void buildInApp(Engine& engine);
void buildBikeParking(Engine& engine);
void buildMadLevel(Engine& engine);
void buildBikePhoto(Engine& engine);
}  // namespace scenes

}  // namespace ct
