#pragma once
#include <memory>

#include "game/replay/RunFile.h"
#include "runtime/Component.h"

namespace ct {
class GameObject;
class Text;
}  // namespace ct

namespace ct::replay {

// The best run ridden beside the player: a see-through vehicle following the recorded poses
// on the player's own ride clock (it sets off when the player does), touching nothing. At
// each delivery the HUD line says how far ahead or behind the ghost the player is.
class Ghost : public Behaviour<Ghost> {
 public:
  std::shared_ptr<const RunRecord> run;
  GameObject* body = nullptr;
  Text* gap = nullptr;
  static constexpr float kGapShownFor = 4;

  void LateUpdate() override;

  // "Ghost -1.3 s" ahead of it, "Ghost +0.4 s" behind it.
  static std::string gapText(float playerSeconds, float ghostSeconds);

 private:
  std::size_t deliveriesSeen_ = 0;
  float gapLeft_ = 0;
};

// Where the recorded vehicle was `seconds` into the ride: between the two samples around it;
// nothing once the recording has ended.
bool poseAt(const std::vector<PoseSample>& poses, float seconds, PoseSample& out);

}  // namespace ct::replay
