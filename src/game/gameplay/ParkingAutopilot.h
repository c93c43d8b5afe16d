#pragma once
#include "game/kit/Autopilot.h"

namespace ct {

class Engine;

// Plays a started parking level as a player would: presses the intro's "OkCanvas", rides
// through the corners of the level's start pose ("Via0", "Via1"...) to the level's parking
// spot and stops in it. Call `step` once before each frame.
class ParkingAutopilot {
 public:
  enum class Outcome { Playing, Won, Lost, NoLevel };

  explicit ParkingAutopilot(Engine& engine) : engine_(engine), pilot_(engine, 1.6f) {}
  Outcome step();

 private:
  Engine& engine_;
  Autopilot pilot_;
  std::size_t leg_ = 0;
};

}  // namespace ct
