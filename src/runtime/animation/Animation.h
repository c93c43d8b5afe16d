#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/animation/AnimationEvents.h"

namespace ct {

// One pose of a clip: what is set is eased to linearly from the key before.
struct AnimationKey {
  float time = 0;  // seconds from the start of the clip
  std::optional<Vec3> localPosition;
  std::optional<Quat> localRotation;
  std::optional<Vec3> localScale;
};

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  std::vector<AnimationKey> keys;  // in time order
  std::vector<AnimationEvent> events;
};

// The one-clip animation of simple scene props: it poses its own object from the clip's keys
// on the scaled clock and fires the clip's events on the object's components.
class Animation : public Behaviour<Animation> {
 public:
  AnimationClip clip;
  bool playAutomatically = false;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }

  void Start() override;
  void Update() override;

 private:
  void pose(float t);

  bool playing_ = false;
  float time_ = 0;
  double cursor_ = 0;
  unsigned plays_ = 0;
};

}  // namespace ct
