/*
 * Advances the current state's time each frame and fires the events that time has just passed.
 */
#include "game/gameplay/StateAnimator.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {

void StateAnimator::Play(std::string_view state) {
  if (state_ == state) return;
  state_ = std::string(state);
  stateTime_ = 0;
}

bool StateAnimator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void StateAnimator::Update() {
  const float before = stateTime_;
  stateTime_ += engine().time().deltaTime;
  const std::string playing = state_;
  // Copied: an event may destroy this object or play another state.
  const auto due = events;
  // Each event fires in the one frame that crosses it: at 0.5, the step from 0.48 to 0.52 calls
  // it.
  for (const auto& e : due)
    if (e.state == playing && before < e.at && stateTime_ >= e.at && e.call) {
      e.call(gameObject());
      if (destroyed() || state_ != playing) return;
    }
}

}  // namespace ct
