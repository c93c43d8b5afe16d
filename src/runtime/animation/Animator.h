#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Component.h"
#include "runtime/animation/AnimationEvents.h"
#include "runtime/animation/AnimatorIk.h"

namespace ct {

struct AnimatorState {
  std::string name;
  float length = 1;  // seconds of one lap at speed 1
  bool loop = true;
  float speed = 1;
  // A state that does not loop moves on to this one when it ends (empty: it holds its last pose).
  std::string next{};
  std::vector<AnimationEvent> events{};
};

// Moves to `to` when the parameter condition holds; from any state when `from` is empty.
struct AnimatorTransition {
  enum class Test { IsTrue, IsFalse, Greater, Less };
  std::string from;
  std::string to;
  std::string parameter;
  Test test = Test::IsTrue;
  float threshold = 0;
};

// A small state machine: named states with lengths, loops and events, bool and float
// parameters with transitions on them, and hand and look-at goals for the rig.
// Each frame (Update, scaled clock): transitions, then time, then events, then the IK pass.
class Animator : public Behaviour<Animator> {
 public:
  std::string defaultState;  // entered on Start; the first state added when empty
  float speed = 1;
  bool ikPass = true;

  AnimatorState& AddState(AnimatorState state);
  void AddTransition(AnimatorTransition transition);
  bool HasState(std::string_view name) const;

  // Switches to the state from its start; a state that is already playing keeps going.
  // False (and a log line) for an unknown state.
  bool Play(std::string_view state);
  // Switches to the state at the given normalised time, even when it is already playing.
  bool Play(std::string_view state, float normalizedTime);

  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;

  const std::string& currentState() const { return current_; }
  bool IsName(std::string_view name) const { return current_ == name; }
  // Laps done in the current state plus the fraction of the current one (held at 1 at the
  // end of a state that does not loop).
  float normalizedTime() const { return static_cast<float>(normalized_); }
  // Scaled seconds spent in the current state.
  float timeInState() const { return timeInState_; }
  const AnimatorState* state() const;

  void SetIKPosition(AvatarIKGoal goal, const Vec3& position) { ik(goal).position = position; }
  void SetIKRotation(AvatarIKGoal goal, const Quat& rotation) { ik(goal).rotation = rotation; }
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  float GetIKPositionWeight(AvatarIKGoal goal) const { return ik(goal).positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return ik(goal).rotationWeight; }
  const IkGoal& ikGoal(AvatarIKGoal goal) const { return ik(goal); }
  void SetLookAtPosition(const Vec3& position) { lookAt_.position = position; }
  void SetLookAtWeight(float weight);
  const LookAtGoal& lookAt() const { return lookAt_; }

  // Advances by `seconds` of animation time at once (the per-frame step uses the frame time).
  void Advance(float seconds);

  void Start() override;
  void Update() override;

 private:
  IkGoal& ik(AvatarIKGoal goal) { return goal == AvatarIKGoal::LeftHand ? leftHand_ : rightHand_; }
  const IkGoal& ik(AvatarIKGoal goal) const { return goal == AvatarIKGoal::LeftHand ? leftHand_ : rightHand_; }
  const AnimatorState* find(std::string_view name) const;
  void enter(const AnimatorState& state, double normalizedTime);
  bool conditionHolds(const AnimatorTransition& t) const;
  void runTransitions();
  void runIkPass();

  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, float, std::less<>> floats_;
  std::string current_;
  double normalized_ = 0;
  double eventCursor_ = 0;  // the normalised time up to which events have fired
  float timeInState_ = 0;
  unsigned entries_ = 0;  // grows on every state change, so an event handler's switch is seen
  IkGoal leftHand_, rightHand_;
  LookAtGoal lookAt_;
};

}  // namespace ct
