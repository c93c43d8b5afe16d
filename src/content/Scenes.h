#pragma once
#include <string>

namespace ct {

class Engine;

// Registers every scene of the game, in build order: "Boot", "MainMenu", "Customization", "LevelSelection",
// "Loading", "MainScene". "Boot" opens `firstScene` once the game's services are up.
void registerScenes(Engine& engine, std::string firstScene = "MainMenu");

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
