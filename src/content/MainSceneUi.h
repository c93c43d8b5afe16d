#pragma once

namespace ct {

class Engine;
class GameManager;

// The level's windows and HUD, each object named after the controller's field and each
// button after the command it passes; wires them into `gm`.
void buildLevelUi(Engine& engine, GameManager& gm);

}  // namespace ct
