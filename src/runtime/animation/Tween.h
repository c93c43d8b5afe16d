#pragma once
#include <functional>
#include <optional>

#include "runtime/Component.h"
#include "runtime/Math.h"

namespace ct {

class GameObject;

// Moves and turns an object to a world pose over a duration of the scaled clock, taking the
// shorter way round, and calls `onComplete` once when it arrives. One tween per object: a new
// one starts from wherever the object stands and replaces the one that was running.
class Tween : public Behaviour<Tween> {
 public:
  enum class Ease { Linear, InOut };

  static Tween& To(GameObject& object, std::optional<Vec3> position, std::optional<Quat> rotation, float seconds,
                   std::function<void()> onComplete = {});
  static Tween& MoveTo(GameObject& object, const Vec3& position, float seconds, std::function<void()> onComplete = {}) {
    return To(object, position, std::nullopt, seconds, std::move(onComplete));
  }
  static Tween& RotateTo(GameObject& object, const Quat& rotation, float seconds, std::function<void()> onComplete = {}) {
    return To(object, std::nullopt, rotation, seconds, std::move(onComplete));
  }
  // The tween on the object, if one is running.
  static Tween* Running(const GameObject& object);

  Ease ease = Ease::InOut;

  bool running() const { return running_; }
  float progress() const;  // 0 to 1
  // Stops where the object stands; the completion never runs.
  void Kill() { running_ = false; onComplete_ = nullptr; }

  void Update() override;

 private:
  void finish();

  std::optional<Vec3> toPosition_;
  std::optional<Quat> toRotation_;
  Vec3 fromPosition_;
  Quat fromRotation_;
  float duration_ = 0;
  float elapsed_ = 0;
  bool running_ = false;
  std::function<void()> onComplete_;
};

}  // namespace ct
