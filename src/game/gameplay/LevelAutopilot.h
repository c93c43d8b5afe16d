#pragma once
#include "game/kit/Autopilot.h"
#include "runtime/Math.h"

namespace ct {

class Engine;

// Plays a started delivery level as a player would: drives to the arrow's target each time
// it changes, presses "Ok" on the instruction panel, and waits out the cut-scenes. Call
// `step` once before each frame.
class LevelAutopilot {
 public:
  enum class Outcome { Playing, Completed, Failed, NoLevel };

  explicit LevelAutopilot(Engine& engine) : engine_(engine), pilot_(engine) {}
  Outcome step();
  // Arrow targets driven to so far.
  int targets() const { return targets_; }

 private:
  Engine& engine_;
  Autopilot pilot_;
  Vec3 target_;
  bool haveTarget_ = false;
  int targets_ = 0;
};

}  // namespace ct
