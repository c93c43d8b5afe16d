#pragma once
#include <string>
#include <string_view>

// Every key of the saved-settings store, in one place. Keys built from a word and a number
// join them without separator: use the helpers at the bottom.
namespace ct::keys {

// Level hand-over and scores
inline constexpr std::string_view CurrentLevel = "CurrentLevel";
inline constexpr std::string_view Complete = "Complete";
inline constexpr std::string_view Mode = "Mode";
inline constexpr std::string_view CurrentVehicleIndex = "CurrentVehicleIndex";
inline constexpr std::string_view PlayerCar = "PlayerCar";
inline constexpr std::string_view TotalScore = "TotalScore";
inline constexpr std::string_view PlayerScore = "PlayerScore";
inline constexpr std::string_view FTLevel = "FTLevel";
inline constexpr std::string_view FreeModeLevelComplete = "FreeModeLevelComplete";
inline constexpr std::string_view TimeModeLevelComplete = "TimeModeLevelComplete";
inline constexpr std::string_view FreeModeCurrentLevel = "FreeModeCurrentLevel";
inline constexpr std::string_view TimeModeCurrentLevel = "TimeModeCurrentLevel";
inline constexpr std::string_view Name = "Name";
inline constexpr std::string_view OpponentName = "OpponentName";

// Settings and first-run flags
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view firstsound = "firstsound";
inline constexpr std::string_view FTMenu = "FTMenu";
inline constexpr std::string_view Buttons = "Buttons";
inline constexpr std::string_view optSteering = "optSteering";
inline constexpr std::string_view Policy = "Policy";
inline constexpr std::string_view FTINAPP = "FTINAPP";
inline constexpr std::string_view FirstTimeCustomization = "FirstTimeCustomization";
// 0 hides the ghost of the best run in the level; 1 (the default) shows it.
inline constexpr std::string_view Ghosts = "Ghosts";

// Vehicles, colours and clothes
inline constexpr std::string_view TotalCategories = "TotalCategories";
inline constexpr std::string_view AdsWatched = "AdsWatched";
inline constexpr std::string_view PlayerIndex = "PlayerIndex";
inline constexpr std::string_view LevelNumber = "LevelNumber";

// Values of "Mode" as the screens set them
namespace mode {
inline constexpr std::string_view Free = "Free";
inline constexpr std::string_view Cofee = "Cofee";
inline constexpr std::string_view Stunt = "Stunt";
inline constexpr std::string_view FreeMode = "Free Mode";
inline constexpr std::string_view TimeTrial = "Time Trial";
inline constexpr std::string_view MultiPlayer = "MultiPlayer";
// The parking-delivery levels, with a progress group of their own.
inline constexpr std::string_view Parking = "Parking";
}  // namespace mode

inline std::string numbered(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }
inline std::string suffixed(int n, std::string_view suffix) { return std::to_string(n) + std::string(suffix); }

inline std::string CarPurchase(int vehicle) { return numbered("CarPurchase", vehicle); }
inline std::string color_r(int vehicle) { return suffixed(vehicle, "color_r"); }
inline std::string color_g(int vehicle) { return suffixed(vehicle, "color_g"); }
inline std::string color_b(int vehicle) { return suffixed(vehicle, "color_b"); }
inline std::string color_a(int vehicle) { return suffixed(vehicle, "color_a"); }
inline std::string ItemId(int category) { return numbered("ItemId", category); }
// 1 = item `item` of wardrobe category `category` was bought ("ItemOwned3_2").
inline std::string ItemOwned(int category, int item) { return numbered("ItemOwned", category) + "_" + std::to_string(item); }
inline std::string ID_(int slot) { return numbered("ID_", slot); }
inline std::string storeLink(int n) { return numbered("storeLink", n); }
inline std::string imgLink(int n) { return numbered("imgLink", n); }
inline std::string ImageName_(int n) { return numbered("ImageName_", n); }
inline std::string IconStoreLink(int n) { return numbered("IconStoreLink", n); }
inline std::string IconImgLink(int n) { return numbered("IconImgLink", n); }
inline std::string IconImageName_(int n) { return numbered("IconImageName_", n); }
inline std::string IconImageclick_(int n) { return numbered("IconImageclick_", n); }

inline constexpr int kAdIdSlots = 20;

}  // namespace ct::keys
