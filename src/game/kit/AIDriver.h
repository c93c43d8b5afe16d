#pragma once
#include <vector>

#include "game/kit/DriveInput.h"
#include "game/kit/Unstick.h"
#include "runtime/Component.h"
#include "runtime/Weak.h"

namespace ct {

class GameObject;

// The driver on every vehicle: on the player's vehicle it passes the player's controls to
// the bike or car controller; on traffic it drives along its waypoints. Switched off, it
// passes nothing, so the vehicle neither takes input nor drives itself. Traffic stuck against
// a wall for 2 s backs off and tries again.
class AIDriver : public Behaviour<AIDriver> {
 public:
  enum class Mode { Player, Waypoints };
  Mode mode = Mode::Player;
  std::vector<Weak<GameObject>> waypoints;
  bool loopWaypoints = true;
  float cruiseKmh = 30;
  float reachRadius = 4;

  // The player-mode driver switched on last, if any is on: the vehicle the player drives.
  static AIDriver* player();
  const DriveInput& lastInput() const { return last_; }
  std::size_t nextWaypoint() const { return next_; }

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void feed(const DriveInput& in);
  DriveInput last_;
  std::size_t next_ = 0;
  Unstick unstick_;
};

}  // namespace ct
