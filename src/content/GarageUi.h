#pragma once
#include "content/FrontendAssets.h"

namespace ct {

class Engine;
class GameObject;
class InAppManager;
class Menu;

// The garage's panels in the main menu's canvas, wired to the garage: the vehicle panel
// (`InappPanel`), the colour panel (`colorPanel`) with its wheel, the mode panel
// (`modepanel`), the warning (`WarnPanel`) and purchase windows. Returns their common
// parent, which the menu shows on "play"; its back button brings `menuPanel` back.
GameObject& buildGarageUi(Engine& engine, GameObject& canvas, InAppManager& garage, const assets::GarageConfig& config,
                          Menu& menu, GameObject& menuPanel);

}  // namespace ct
