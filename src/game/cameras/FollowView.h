#pragma once
#include <cstdint>
#include <vector>

#include "runtime/Math.h"
#include "runtime/Weak.h"

namespace ct {

class CloneMap;
class GameObject;
struct Transform;

// The follow view and the ring of fixed viewpoints both vehicle cameras share: the camera
// turns smoothly to the target's heading at a fixed pitch and sits `distance` behind a pivot
// `height` above the target, closer when scenery on `lineOfSightMask` is in the way.
class FollowView {
 public:
  Weak<GameObject> target;
  float smooth = 0.3f;
  float distance = 5;
  float height = 1;
  float Angle = 20;
  std::vector<Weak<GameObject>> cameraSwitchView;
  std::uint32_t lineOfSightMask = 0;
  float yVelocity = 0;
  int Switch = 0;
  // How far the follow view keeps clear of what blocks it: the camera stops this far short of
  // a blocking surface and looks past blockers this far to either side of its line, so after
  // a crash it neither sits in a wall nor behind a post that fills the picture.
  float clearance = 0.3f;

  // Distance along `direction` from `target` to the first blocking surface, at most `distance`.
  float AdjustLineOfSight(const Vec3& target, const Vec3& direction) const;
  // Where the follow view may put the camera on the ray from `pivot` along `back`: short of
  // every blocker on a thick line of sight, never beyond `distance`.
  float ClearLineOfSight(const Vec3& pivot, const Vec3& back) const;
  // The pivot `height` above `origin`, lowered under anything overhead so it is never inside it.
  Vec3 ClearPivot(const Vec3& origin) const;

 protected:
  // One step of the ring; true when it wrapped back to the follow view.
  bool advanceView();
  // Steps 2 to 4 of the frame step; `keyPressed` is key C going down this frame.
  void frameStep(Transform& camera, float deltaTime, bool keyPressed);
  void remapView(const CloneMap& map);
};

}  // namespace ct
