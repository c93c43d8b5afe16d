#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ct {

class GameObject;

// A call placed on a clip or state: at `time` (normalised, 0 = start, 1 = end) the named
// operation runs on the components of the animated object that know it.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
};

// A component that answers animation events implements this beside its Behaviour base:
//   bool OnAnimationEvent(std::string_view op) override {
//     return callOperation(*this, op, {{"Give", &boymovement::Give}});
//   }
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  // True when this component has an operation of that name (and ran it).
  virtual bool OnAnimationEvent(std::string_view operation) = 0;
};

template <class T>
bool callOperation(T& self, std::string_view operation,
                   std::initializer_list<std::pair<std::string_view, void (T::*)()>> table) {
  for (const auto& [name, method] : table)
    if (name == operation) {
      (self.*method)();
      return true;
    }
  return false;
}

// Runs the operation on every live receiver of the object, in component order; a line goes
// to the debug log when none knows it. False when nobody answered.
bool sendAnimationEvent(GameObject& object, std::string_view operation);

// The events met when the normalised time moves from `from` (excluded) to `to` (included),
// in time order; a looping timeline meets each event once per lap. `visit` returns false to
// stop (the animation was switched or its object went away).
void forEachEventCrossed(const std::vector<AnimationEvent>& events, double from, double to, bool loop,
                         const std::function<bool(const AnimationEvent&)>& visit);

}  // namespace ct
