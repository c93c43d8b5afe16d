#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Component.h"

namespace ct {

class GameObject;

// The animator the level's characters and panels use: a named state with its time, bool
// parameters, and events at a time into a state that call an operation of the scene.
class StateAnimator : public Behaviour<StateAnimator> {
 public:
  struct Event {
    std::string state;
    float at;  // seconds into the state
    // Called with the animator's own object, so a copied character calls its own parts.
    std::function<void(GameObject&)> call;
  };

  std::vector<Event> events;

  // Starts the state from its beginning; playing the state already playing keeps it going.
  void Play(std::string_view state);
  void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
  bool GetBool(std::string_view name) const;
  const std::string& state() const { return state_; }
  float stateTime() const { return stateTime_; }

  void Update() override;

 private:
  std::string state_;
  float stateTime_ = 0;
  std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace ct
