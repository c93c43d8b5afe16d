/*
 * Moves the ghost vehicle along its recorded poses and shows the time gap at deliveries. Each
 * `LateUpdate` takes the ride time from `RunRecorder`, asks `poseAt` for the pose at that time,
 * then compares new deliveries with the ghost's by position in the list.
 */
#include "game/replay/Ghost.h"

#include <cmath>
#include <cstdio>

#include "game/gameplay/GameManager.h"
#include "game/replay/RunRecorder.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Text.h"

namespace ct::replay {
namespace {

Quat nlerp(const Quat& a, Quat b, float t) {
  // q and -q are the same rotation; flipping one makes the blend take the short way round.
  if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
  Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (n < 1e-6f) return a;
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

}  // namespace

bool poseAt(const std::vector<PoseSample>& poses, float seconds, PoseSample& out) {
  // Written as a negation so that NaN is refused too.
  if (poses.empty() || !(seconds >= 0)) return false;
  const float at = seconds * kPoseRate;
  const auto i = static_cast<std::size_t>(at);
  // The last sample has no successor to blend with, so it counts only when hit exactly: with 11
  // samples, 1.0 s gives `at` 10 and the last pose, while 1.05 s gives nothing.
  if (i + 1 >= poses.size()) {
    if (i + 1 == poses.size() && at == static_cast<float>(i)) {
      out = poses.back();
      return true;
    }
    return false;
  }
  // At 1.25 s `at` is 12.5, so the pose lies halfway between samples 12 and 13.
  const float t = at - static_cast<float>(i);
  const PoseSample& a = poses[i];
  const PoseSample& b = poses[i + 1];
  out.position = a.position + (b.position - a.position) * t;
  out.rotation = nlerp(a.rotation, b.rotation, t);
  return true;
}

std::string Ghost::gapText(float playerSeconds, float ghostSeconds) {
  char line[48];
  std::snprintf(line, sizeof line, "Ghost %+.1f s", static_cast<double>(playerSeconds - ghostSeconds));
  return line;
}

void Ghost::LateUpdate() {
  RunRecorder* recorder = RunRecorder::Ins.get();
  if (!recorder || !run || !body) return;
  const float ride = recorder->rideTime();
  PoseSample pose;
  const bool on = recorder->riding() && poseAt(run->poses, ride, pose);
  if (body->activeSelf() != on) body->SetActive(on);
  if (on) {
    body->transform().localPosition = pose.position;
    body->transform().localRotation = pose.rotation;
  }
  if (gap) {
    const auto& deliveries = recorder->recorded().header.deliveries;
    const auto& ghostDeliveries = run->header.deliveries;
    while (deliveriesSeen_ < deliveries.size()) {
      if (deliveriesSeen_ < ghostDeliveries.size()) {
        gap->text = gapText(deliveries[deliveriesSeen_], ghostDeliveries[deliveriesSeen_]);
        gapLeft_ = kGapShownFor;
      }
      // Counted even when the ghost made fewer deliveries, or the loop would not end.
      ++deliveriesSeen_;
    }
    // Taken before the countdown, so a new gap is visible in the frame that sets it.
    const bool shown = gapLeft_ > 0;
    gapLeft_ -= engine().time().deltaTime;
    if (gap->gameObject().activeSelf() != shown) gap->gameObject().SetActive(shown);
  }
}

}  // namespace ct::replay
