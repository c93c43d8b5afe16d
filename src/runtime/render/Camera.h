#pragma once
#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/render/Matrix.h"
#include "runtime/render/Ray.h"
#include "runtime/render/RenderIndex.h"

namespace ct {

class Engine;

// Looks along its object's forward (+z), up is +y. The view is 1280x720 reference pixels
// (16:9); the front end fits that picture into its window.
class Camera : public Behaviour<Camera> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Outdoors (with the ground) the sky is `backgroundColor` overhead, fading to
  // `horizonColor` at the horizon, into which distant things fade too, between `fogStart`
  // and `fogEnd` metres from the camera. Without the ground (a showroom, a menu backdrop)
  // the background is plain `backgroundColor`, and things fade into that.
  Color backgroundColor{0.49f, 0.71f, 0.89f, 1};
  Color horizonColor{0.80f, 0.88f, 0.94f, 1};
  float fogStart = 90.0f;
  float fogEnd = 480.0f;
  // A wide ground plane at height 0 under the scene.
  bool drawGround = true;
  Color groundColor{0.42f, 0.58f, 0.36f, 1};
  // What the sky shows at the horizon: see above.
  Color horizon() const { return drawGround ? horizonColor : backgroundColor; }
  // The active camera is the one with the highest depth (the first of equals in scene order).
  float depth = 0.0f;

  // The active camera of the running scene, if any camera is active and enabled.
  static Camera* main(const Engine& engine);

  static constexpr float kAspect = 1280.0f / 720.0f;

  Camera() = default;
  Camera(const Camera&) = default;
  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;
  RenderIndexSlot& indexSlot() { return slot_; }

  // World to clip space for the graphics card (right-handed, looking down -z).
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect = kAspect) const;
  // From a point in reference pixels (origin bottom left) into the scene, starting on the near plane.
  Ray ScreenPointToRay(Vec2 point) const;
  // The reference pixel a world point shows at; z is the distance in front of the camera.
  Vec3 WorldToScreenPoint(const Vec3& world) const;

 private:
  RenderIndexSlot slot_;
};

}  // namespace ct
