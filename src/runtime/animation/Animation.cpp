/*
 * Plays one clip on its own object: each Update advances the time, poses the transform, then fires
 * the events passed since the previous Update. Play rewinds and raises plays_, which is how Update
 * notices that an event handler restarted the clip.
 */
#include "runtime/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Rotation.h"

namespace ct {
namespace {

template <class T, class Get, class Mix>
std::optional<T> sample(const std::vector<AnimationKey>& keys, float t, Get get, Mix mix) {
  const AnimationKey* before = nullptr;
  const AnimationKey* after = nullptr;
  for (const auto& k : keys) {
    // Keys without this property are skipped, so position, rotation and scale each ease between
    // their own keys.
    if (!get(k)) continue;
    if (k.time <= t) before = &k;
    if (k.time >= t && !after) after = &k;
  }
  if (!before && !after) return std::nullopt;
  if (!before) return *get(*after);
  // Holds the last key past its time, and avoids dividing by a zero gap.
  if (!after || after == before || after->time <= before->time) return *get(*before);
  return mix(*get(*before), *get(*after), (t - before->time) / (after->time - before->time));
}

}  // namespace

void Animation::Play() {
  playing_ = true;
  time_ = 0;
  // Events fire strictly after the cursor, so starting just below zero lets one at time 0 fire.
  cursor_ = -1e-9;
  ++plays_;
  pose(0);
}

void Animation::Stop() { playing_ = false; }

void Animation::Start() {
  if (playAutomatically && !playing_) Play();
}

void Animation::Update() {
  if (!playing_) return;
  const float length = std::max(clip.length, 1e-4f);
  time_ += engine().time().deltaTime;
  double to = time_ / length;
  const bool ended = !clip.loop && to >= 1.0;
  if (ended) to = 1.0;
  pose(clip.loop ? std::fmod(time_, length) : std::min(time_, length));
  const double from = cursor_;
  // Moved on before the events fire, so a handler calling Play keeps its rewound cursor.
  cursor_ = to;
  const unsigned play = plays_;
  GameObject& object = gameObject();
  forEachEventCrossed(clip.events, from, to, clip.loop, [&](const AnimationEvent& e) {
    sendAnimationEvent(object, e.functionName);
    return !destroyed() && isActiveAndEnabled() && plays_ == play;
  });
  if (ended && plays_ == play) playing_ = false;
}

void Animation::pose(float t) {
  Transform& tr = transform();
  auto lerp3 = [](Vec3 a, Vec3 b, float f) { return a + (b - a) * f; };
  if (auto p = sample<Vec3>(clip.keys, t, [](const AnimationKey& k) { return k.localPosition; }, lerp3))
    tr.localPosition = *p;
  if (auto r = sample<Quat>(clip.keys, t, [](const AnimationKey& k) { return k.localRotation; },
                            [](Quat a, Quat b, float f) { return slerp(a, b, f); }))
    tr.localRotation = *r;
  if (auto s = sample<Vec3>(clip.keys, t, [](const AnimationKey& k) { return k.localScale; }, lerp3))
    tr.localScale = *s;
}

}  // namespace ct
