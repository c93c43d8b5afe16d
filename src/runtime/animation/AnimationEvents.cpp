#include "runtime/animation/AnimationEvents.h"

#include <algorithm>
#include <cmath>

#include "runtime/GameObject.h"
#include "runtime/Log.h"

namespace ct {
namespace {

// A frame longer than this many laps (a stall, a tiny clip) fires only the latest ones.
constexpr double kMaxLapsPerStep = 64;

}  // namespace

bool sendAnimationEvent(GameObject& object, std::string_view operation) {
  bool answered = false;
  // By index and count taken now: a handler may add or destroy components.
  const std::size_t count = object.components().size();
  for (std::size_t i = 0; i < count && i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    if (c->destroyed()) continue;
    if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(c))
      answered = receiver->OnAnimationEvent(operation) || answered;
  }
  if (!answered)
    Log::warning("AnimationEvent '" + std::string(operation) + "' on " + object.path() + " has no receiver");
  return answered;
}

void forEachEventCrossed(const std::vector<AnimationEvent>& events, double from, double to, bool loop,
                         const std::function<bool(const AnimationEvent&)>& visit) {
  if (events.empty() || !(to > from)) return;
  if (!loop) {
    std::vector<const AnimationEvent*> due;
    for (const auto& e : events)
      if (e.time > from && e.time <= to) due.push_back(&e);
    std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->time < b->time; });
    for (const auto* e : due)
      if (!visit(*e)) return;
    return;
  }
  from = std::max(from, to - kMaxLapsPerStep);
  std::vector<const AnimationEvent*> order;
  for (const auto& e : events) order.push_back(&e);
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->time < b->time; });
  for (double lap = std::max(std::floor(from), 0.0); lap <= std::floor(to); ++lap)
    for (const auto* e : order) {
      // An event at the very end of a lap is the same moment as one at the start of the next.
      const double at = lap + std::clamp(e->time, 0.0f, 1.0f);
      if (at > from && at <= to && !visit(*e)) return;
    }
}

}  // namespace ct
