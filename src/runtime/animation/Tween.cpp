/*
 * Moves an object from the pose it has at the call to a target pose, with one reused component per
 * object. To captures the start and arms the tween, Update advances it by the frame time, and
 * finish writes the exact target before it runs the completion. A position or rotation that was
 * not given is left alone.
 */
#include "runtime/animation/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Rotation.h"

namespace ct {

Tween& Tween::To(GameObject& object, std::optional<Vec3> position, std::optional<Quat> rotation, float seconds,
                 std::function<void()> onComplete) {
  Tween* tween = object.GetComponent<Tween>();
  if (!tween) tween = &object.AddComponent<Tween>();
  tween->fromPosition_ = object.transform().position();
  tween->fromRotation_ = object.transform().rotation();
  tween->toPosition_ = position;
  tween->toRotation_ = rotation;
  tween->duration_ = std::max(seconds, 0.0f);
  tween->elapsed_ = 0;
  tween->running_ = true;
  tween->onComplete_ = std::move(onComplete);
  // A zero duration arrives inside this call, so the completion runs before To returns.
  if (tween->duration_ == 0) tween->finish();
  return *tween;
}

Tween* Tween::Running(const GameObject& object) {
  Tween* tween = object.GetComponent<Tween>();
  return tween && tween->running_ ? tween : nullptr;
}

float Tween::progress() const {
  if (!running_) return 1.0f;
  return duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
}

void Tween::Update() {
  if (!running_) return;
  elapsed_ += engine().time().deltaTime;
  if (elapsed_ >= duration_) {
    finish();
    return;
  }
  float t = elapsed_ / duration_;
  // Half a cosine wave: slow at both ends, 0.25 becomes about 0.15 and 0.5 stays 0.5.
  if (ease == Ease::InOut) t = 0.5f - 0.5f * std::cos(t * std::numbers::pi_v<float>);
  Transform& tr = transform();
  if (toPosition_) tr.setPosition(fromPosition_ + (*toPosition_ - fromPosition_) * t);
  if (toRotation_) tr.setRotation(slerp(fromRotation_, *toRotation_, t));
}

void Tween::finish() {
  Transform& tr = transform();
  if (toPosition_) tr.setPosition(*toPosition_);
  if (toRotation_) tr.setRotation(*toRotation_);
  // Cleared before the completion, so a tween started there stays running.
  running_ = false;
  // Taken out first: the completion may start the next tween on this object.
  if (auto done = std::exchange(onComplete_, nullptr)) done();
}

}  // namespace ct
