#pragma once
#include "runtime/Component.h"

namespace ct {

class GameObject;

// A coin on the route: the player's vehicle running through it counts one pickup on the
// level's score (GameManager::Scores) and takes it away. Anything else passes through, and
// so does everything once the level is completed.
class ScorePickup : public Behaviour<ScorePickup> {
 public:
  void OnTriggerEnter(GameObject& other) override;

 private:
  bool taken_ = false;
};

}  // namespace ct
