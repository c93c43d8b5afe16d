#pragma once
#include <string_view>

// The scenes the game opens by name.
namespace ct::scene {

inline constexpr std::string_view Boot = "Boot";
inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view Customization = "Customization";
inline constexpr std::string_view LevelSelection = "LevelSelection";
inline constexpr std::string_view Loading = "Loading";
inline constexpr std::string_view MainScene = "MainScene";
inline constexpr std::string_view Settings = "Settings";
inline constexpr std::string_view InApp = "InApp";
inline constexpr std::string_view InAppPurchase = "InAppPurchase";
// The bike levels: the free ride of the picture shop and the parking-delivery level.
inline constexpr std::string_view MadLevel = "MadLevel";
inline constexpr std::string_view BikeParking = "BikeParking";
// The two bike menus behind the main menu's doors.
inline constexpr std::string_view BikeDeliveries = "BikeDeliveries";
inline constexpr std::string_view BikeShowroom = "BikeShowroom";

}  // namespace ct::scene
