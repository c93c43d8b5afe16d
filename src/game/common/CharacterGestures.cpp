#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>

#include "game/common/CharacterRig.h"

namespace ct {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

float smoothstep(float from, float to, float t) {
  const float x = std::clamp((t - from) / (to - from), 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

// Eases a gesture in at its start and out at its end.
float envelope(float n) { return smoothstep(0.0f, 0.12f, n) * (1 - smoothstep(0.88f, 1.0f, n)); }

// Arms hang a little away from the body; a breath lifts the chest every three seconds.
RigPose idle(float, float seconds) {
  RigPose p;
  const float breath = std::sin(kTau * seconds / 3.0f);
  p[Joint::Spine] = {1.5f * breath, 0, 0};
  p[Joint::Neck] = {-1.0f * breath, 6.0f * std::sin(kTau * seconds / 7.0f), 0};
  p[Joint::ShoulderL] = {2, 0, -7 - breath};
  p[Joint::ShoulderR] = {2, 0, 7 + breath};
  p[Joint::ElbowL] = p[Joint::ElbowR] = {-10, 0, 0};
  return p;
}

// One lap is two steps: legs swing against the arms, the swinging knee bends, the body bobs.
RigPose walk(float n, float) {
  RigPose p;
  const float phase = kTau * n;
  const float s = std::sin(phase), c = std::cos(phase);
  p[Joint::HipL] = {-28 * s, 0, 0};
  p[Joint::HipR] = {28 * s, 0, 0};
  p[Joint::KneeL] = {6 + 45 * std::max(0.0f, c), 0, 0};
  p[Joint::KneeR] = {6 + 45 * std::max(0.0f, -c), 0, 0};
  p[Joint::ShoulderL] = {24 * s, 0, -6};
  p[Joint::ShoulderR] = {-24 * s, 0, 6};
  p[Joint::ElbowL] = {-18 - 10 * std::max(0.0f, -s), 0, 0};
  p[Joint::ElbowR] = {-18 - 10 * std::max(0.0f, s), 0, 0};
  p[Joint::Spine] = {5, 7 * s, 0};
  p[Joint::Neck] = {-3, -5 * s, 0};
  p[Joint::Hips] = {0, -5 * s, 0};
  p.lift = 0.035f * std::abs(c) - 0.02f;
  return p;
}

// Both arms go forward holding the order out, the body leaning into it.
RigPose handoff(float n, float) {
  RigPose p;
  const float k = smoothstep(0.0f, 0.45f, n);
  p[Joint::ShoulderL] = {-72 * k, 0, -6 + 14 * k};
  p[Joint::ShoulderR] = {-72 * k, 0, 6 - 14 * k};
  p[Joint::ElbowL] = p[Joint::ElbowR] = {-10 - 22 * k, 0, 0};
  p[Joint::Spine] = {10 * k, 0, 0};
  p[Joint::Neck] = {12 * k, 0, 0};
  return p;
}

// Hands reach out for the order, then bring it in to the chest.
RigPose receive(float n, float) {
  RigPose p;
  const float reach = smoothstep(0.0f, 0.4f, n), hold = smoothstep(0.55f, 1.0f, n);
  p[Joint::ShoulderL] = {-70 * reach + 32 * hold, 0, -6 + 12 * reach};
  p[Joint::ShoulderR] = {-70 * reach + 32 * hold, 0, 6 - 12 * reach};
  p[Joint::ElbowL] = p[Joint::ElbowR] = {-15 * reach - 78 * hold, 0, 0};
  p[Joint::Spine] = {8 * reach - 8 * hold, 0, 0};
  p[Joint::Neck] = {14 * reach - 6 * hold, 0, 0};
  return p;
}

// Emote 1: the right arm up, waving.
RigPose wave(float n, float seconds) {
  RigPose p = idle(n, seconds);
  const float e = envelope(n);
  p[Joint::ShoulderR] = {-10 * e, 0, 7 + e * (140 + 16 * std::sin(kTau * 2.5f * seconds))};
  p[Joint::ElbowR] = {-20 - 25 * e * (0.5f + 0.5f * std::sin(kTau * 2.5f * seconds + 1)), 0, 0};
  p[Joint::Neck] = {-6 * e, 12 * e, 6 * e};
  p[Joint::Spine] = {0, 0, -4 * e};
  return p;
}

// Emote 2: claps in front of the chest.
RigPose clap(float n, float seconds) {
  RigPose p = idle(n, seconds);
  const float e = envelope(n);
  const float open = 0.5f + 0.5f * std::sin(kTau * 3.0f * seconds);
  p[Joint::ShoulderL] = {-62 * e, 0, -7 + e * (10 + 26 * open)};
  p[Joint::ShoulderR] = {-62 * e, 0, 7 - e * (10 + 26 * open)};
  p[Joint::ElbowL] = p[Joint::ElbowR] = {-10 - 40 * e, 0, 0};
  p[Joint::Neck] = {-8 * e, 0, 0};
  return p;
}

// Emote 3: two jumps with both arms thrown up.
RigPose cheer(float n, float seconds) {
  RigPose p = idle(n, seconds);
  const float e = envelope(n);
  const float hop = std::sin(kTau * 2.0f * n);
  const float crouch = e * std::max(0.0f, -hop);
  p[Joint::ShoulderL] = {-15 * e, 0, -7 - 150 * e};
  p[Joint::ShoulderR] = {-15 * e, 0, 7 + 150 * e};
  p[Joint::ElbowL] = p[Joint::ElbowR] = {-12, 0, 0};
  p[Joint::HipL] = p[Joint::HipR] = {-40 * crouch, 0, 0};
  p[Joint::KneeL] = p[Joint::KneeR] = {70 * crouch, 0, 0};
  p[Joint::Neck] = {-12 * e, 0, 0};
  p.lift = 0.22f * e * std::max(0.0f, hop) - 0.15f * crouch;
  return p;
}

// Emote 4: a side-to-side dance, the arms pumping in turn.
RigPose dance(float n, float seconds) {
  RigPose p = idle(n, seconds);
  const float e = envelope(n);
  const float beat = std::sin(kTau * 2.0f * n * 2.0f);
  p[Joint::Hips] = {0, 10 * beat * e, 8 * beat * e};
  p[Joint::Spine] = {0, -8 * beat * e, -10 * beat * e};
  p[Joint::ShoulderL] = {-40 * e, 0, -7 - e * (50 + 50 * std::max(0.0f, -beat))};
  p[Joint::ShoulderR] = {-40 * e, 0, 7 + e * (50 + 50 * std::max(0.0f, beat))};
  p[Joint::ElbowL] = p[Joint::ElbowR] = {-75 * e, 0, 0};
  p[Joint::KneeL] = {e * (10 + 14 * std::max(0.0f, beat)), 0, 0};
  p[Joint::KneeR] = {e * (10 + 14 * std::max(0.0f, -beat)), 0, 0};
  p[Joint::HipL] = {-p[Joint::KneeL].x * 0.5f, 0, 0};
  p[Joint::HipR] = {-p[Joint::KneeR].x * 0.5f, 0, 0};
  p[Joint::Neck] = {0, 0, 9 * beat * e};
  p.lift = 0.03f * e * std::abs(beat);
  return p;
}

// The right hand holds a phone to the ear; the head nods along.
RigPose phone(float n, float seconds) {
  RigPose p = idle(n, seconds);
  p[Joint::ShoulderR] = {-30, 0, 32};
  p[Joint::ElbowR] = {-145, 0, 0};
  p[Joint::Neck] = {4 * std::sin(kTau * seconds / 1.6f), 0, -10};
  p[Joint::ShoulderL] = {-20, 0, -12};
  p[Joint::ElbowL] = {-80, 0, 0};
  return p;
}

// Seated astride a bike: thighs down and forward round the tank, shins back to the
// footrests, leaning over the handlebar.
RigPose ride(float, float seconds) {
  RigPose p;
  p[Joint::HipL] = {-56, 0, -17};
  p[Joint::HipR] = {-56, 0, 17};
  p[Joint::KneeL] = {79, 0, 17};
  p[Joint::KneeR] = {79, 0, -17};
  p[Joint::Spine] = {24, 0, 0};
  p[Joint::Neck] = {-16, 3 * std::sin(kTau * seconds / 5.0f), 0};
  p[Joint::ShoulderL] = {-62, 0, -10};
  p[Joint::ShoulderR] = {-62, 0, 10};
  p[Joint::ElbowL] = p[Joint::ElbowR] = {-22, 0, 0};
  return p;
}

}  // namespace

RigPose gesturePose(std::string_view state, float normalizedTime, float secondsInState) {
  using Gesture = RigPose (*)(float, float);
  static const std::map<std::string, Gesture, std::less<>> gestures = {
      {"idle", idle},   {"walk", walk}, {"handoff", handoff}, {"receive", receive}, {"1", wave},
      {"2", clap},      {"3", cheer},   {"4", dance},         {"phone", phone},     {"ride", ride}};
  const float lapFraction = normalizedTime - std::floor(normalizedTime);
  // A state that does not loop holds at 1; keep that, not the wrapped 0.
  const float n = normalizedTime >= 1.0f && lapFraction == 0.0f ? 1.0f : lapFraction;
  auto it = gestures.find(state);
  return (it == gestures.end() ? idle : it->second)(n, secondsInState);
}

}  // namespace ct
