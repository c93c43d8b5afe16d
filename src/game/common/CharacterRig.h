#pragma once
#include <array>
#include <memory>

#include "runtime/Component.h"
#include "runtime/Math.h"

namespace ct {

class Animator;
struct Material;

enum class Joint { Hips, Spine, Neck, ShoulderL, ElbowL, HandL, ShoulderR, ElbowR, HandR, HipL, KneeL, HipR, KneeR, Count };

// Target local angles (pitch, yaw, roll in degrees) of each joint for one moment of a gesture,
// and how far the hips rise (metres).
struct RigPose {
  std::array<Vec3, static_cast<std::size_t>(Joint::Count)> angles{};
  float lift = 0;
  Vec3& operator[](Joint j) { return angles[static_cast<std::size_t>(j)]; }
  const Vec3& operator[](Joint j) const { return angles[static_cast<std::size_t>(j)]; }
};

// The gesture of an animator state at a time: "idle", "walk", "handoff", "receive", the emotes
// "1" to "4", "phone" and "ride"; any other state stands idle.
RigPose gesturePose(std::string_view state, float normalizedTime, float secondsInState);

// Poses a character built from shapes (see BuildCharacter) from its animator each frame:
// the state's gesture eased in, then the hand goals and the look-at of the IK pass.
class CharacterRig : public Behaviour<CharacterRig> {
 public:
  // Joint objects, set by the builder; each shape hangs under its joint.
  std::array<GameObject*, static_cast<std::size_t>(Joint::Count)> joints{};
  float upperArm = 0.3f, forearm = 0.3f;
  // How quickly a new gesture takes over (per second).
  float blendRate = 12;

  // Shared by every shape of one kind, so a wardrobe can repaint or retexture a whole part.
  std::shared_ptr<Material> skin, hair, shirt, trousers, shoes, gloves;

  static constexpr float kHipHeight = 0.92f;

  Transform* joint(Joint j) const;

  void Start() override;
  void LateUpdate() override;
  void Remap(const CloneMap& map) override;

  // Puts the joints straight at the gesture's pose at once (no easing).
  void snapTo(const RigPose& pose);

 private:
  void applyGesture(const RigPose& pose, float blend);
  void reachWithHand(Joint shoulder, Joint elbow, Joint hand, const Vec3& goal, float weight, float side);
  void turnHead(const Vec3& point, float weight);

  Animator* animator_ = nullptr;
};

}  // namespace ct
