#pragma once

namespace ct {

class Engine;
class GameObject;
class GameController;
class Popwindows;
namespace assets {
struct TownConfig;
}
class MiniMap;

namespace parkingui {

// The parking level's screens, wired to the window controller: the HUD (count-down "timer",
// "Cash", the "Health" bar, the "Pause" button, the parking hint "ParkImage"), the intro
// window "okCanvas" ("OkCanvas"), "success" ("next", "restart", "menu"), "fail" ("restart",
// "menu"), "pause" ("resume", "restart", "back"), the advert panel "NativepNL", the "runner"
// and the "blackCanvas".
struct Screens {
  GameObject* canvas = nullptr;
  GameObject* parkImage = nullptr;
  GameObject* runner = nullptr;
  GameObject* blackCanvas = nullptr;
};
Screens build(Engine& engine, Popwindows& windows);

// The mini-map in the top right corner: the town's streets from above, the player's dot and
// the marker template "Item[Button]" whose copies mark the target.
MiniMap& miniMap(Engine& engine, GameObject& canvas, const assets::TownConfig& town);

}  // namespace parkingui
}  // namespace ct
