/*
 * Plays named states on a normalised clock and reports what happens on the way. Advance applies at
 * most one transition, moves the clock, sends the events that the move crossed and follows `next`
 * when a state without a loop ends. State switches go through enter, which resets the clock and
 * the event cursor and bumps the entry counter; Advance compares that counter to notice that a
 * handler switched state under it. Update feeds Advance the frame time and then lets the object's
 * components set their IK goals.
 */
#include "runtime/animation/Animator.h"

#include <algorithm>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"

namespace ct {
namespace {

// Below the first possible event time, so an event at 0 fires when a state is entered.
constexpr double kBeforeStart = -1e-9;

}  // namespace

AnimatorState& Animator::AddState(AnimatorState state) {
  // Advance divides by the length, so a zero length would put infinity or NaN in the clock.
  state.length = std::max(state.length, 1e-4f);
  // A state of the same name is replaced in its slot, so the first state added stays the fallback
  // for Start. The returned reference lasts until a later AddState makes the vector grow.
  for (auto& s : states_)
    if (s.name == state.name) return s = std::move(state);
  states_.push_back(std::move(state));
  return states_.back();
}

void Animator::AddTransition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }

bool Animator::HasState(std::string_view name) const { return find(name) != nullptr; }

const AnimatorState* Animator::find(std::string_view name) const {
  for (const auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimatorState* Animator::state() const { return find(current_); }

bool Animator::Play(std::string_view name) {
  if (current_ == name && find(name)) return true;
  return Play(name, 0.0f);
}

bool Animator::Play(std::string_view name, float normalizedTime) {
  const AnimatorState* s = find(name);
  if (!s) {
    Log::warning("Animator on " + gameObject().path() + " has no state '" + std::string(name) + "'");
    return false;
  }
  enter(*s, std::max(0.0f, normalizedTime));
  return true;
}

void Animator::enter(const AnimatorState& s, double normalizedTime) {
  current_ = s.name;
  normalized_ = s.loop ? normalizedTime : std::min(normalizedTime, 1.0);
  // Events at the cursor itself count as fired: entering at 0.5 skips an event at 0.5, while
  // entering at 0 starts just below it so that an event at 0 still fires.
  eventCursor_ = normalizedTime > 0 ? normalized_ : kBeforeStart;
  // Seconds it would have taken to get here: 0.5 of a 2 second state at speed 2 gives 0.5 s.
  timeInState_ = static_cast<float>(normalized_ * s.length / std::max(std::abs(s.speed), 1e-4f));
  ++entries_;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) { ik(goal).positionWeight = std::clamp(weight, 0.0f, 1.0f); }
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) { ik(goal).rotationWeight = std::clamp(weight, 0.0f, 1.0f); }
void Animator::SetLookAtWeight(float weight) { lookAt_.weight = std::clamp(weight, 0.0f, 1.0f); }

bool Animator::conditionHolds(const AnimatorTransition& t) const {
  switch (t.test) {
    case AnimatorTransition::Test::IsTrue: return GetBool(t.parameter);
    case AnimatorTransition::Test::IsFalse: return !GetBool(t.parameter);
    case AnimatorTransition::Test::Greater: return GetFloat(t.parameter) > t.threshold;
    case AnimatorTransition::Test::Less: return GetFloat(t.parameter) < t.threshold;
  }
  return false;
}

// The first transition that fits, in the order they were added, wins; one whose target is unknown
// is passed over.
void Animator::runTransitions() {
  for (const auto& t : transitions_) {
    if (!t.from.empty() && t.from != current_) continue;
    // Without the check on the target, a condition that stays true would restart its state at each
    // step.
    if (t.to == current_ || !conditionHolds(t)) continue;
    if (const AnimatorState* s = find(t.to)) {
      enter(*s, 0.0);
      return;
    }
  }
}

void Animator::Start() {
  // A Play made before Start keeps its state.
  if (!current_.empty() || states_.empty()) return;
  const AnimatorState* s = find(defaultState);
  enter(s ? *s : states_.front(), 0.0);
}

void Animator::Update() {
  Advance(engine().time().deltaTime);
  if (!destroyed() && isActiveAndEnabled()) runIkPass();
}

void Animator::Advance(float seconds) {
  runTransitions();
  const AnimatorState* s = state();
  if (!s) return;
  const double rate = static_cast<double>(speed) * s->speed;
  timeInState_ += seconds;
  // 0.1 s at rate 1 in a 2 second state adds 0.05.
  double to = normalized_ + seconds * rate / s->length;
  if (!s->loop) to = std::min(to, 1.0);
  const double from = eventCursor_;
  normalized_ = std::max(to, 0.0);
  // The cursor does not move back, so running in reverse does not fire passed events again.
  eventCursor_ = std::max(to, eventCursor_);
  // Copies: a handler may add states (moving them) or switch this one.
  const std::vector<AnimationEvent> events = s->events;
  const bool loop = s->loop;
  const std::string next = s->next;
  const unsigned entry = entries_;
  // True just in the step that reaches 1, because the cursor then stays there.
  const bool ended = !loop && to >= 1.0 && from < 1.0;
  GameObject& object = gameObject();
  forEachEventCrossed(events, from, to, loop, [&](const AnimationEvent& e) {
    sendAnimationEvent(object, e.functionName);
    return !destroyed() && isActiveAndEnabled() && entries_ == entry;
  });
  if (ended && !next.empty() && !destroyed() && entries_ == entry) Play(next, 0.0f);
}

void Animator::runIkPass() {
  if (!ikPass) return;
  GameObject& object = gameObject();
  // Components added by a receiver wait for the next pass; the second bound covers a list that
  // shrinks meanwhile.
  const std::size_t count = object.components().size();
  for (std::size_t i = 0; i < count && i < object.components().size() && !destroyed(); ++i) {
    Component* c = object.components()[i].get();
    if (c->destroyed() || !c->isActiveAndEnabled()) continue;
    if (auto* receiver = dynamic_cast<AnimatorIkReceiver*>(c)) receiver->OnAnimatorIK(0);
  }
}

}  // namespace ct
