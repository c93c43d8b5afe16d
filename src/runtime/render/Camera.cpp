/*
 * Chooses the camera to draw with and converts between world space, clip space and reference
 * pixels. Enabled cameras sit in the render index, which `main` searches before falling back to a
 * walk of the scene. The two screen conversions share the same field of view and aspect, so they
 * must change together.
 */
#include "runtime/render/Camera.h"

#include <cmath>
#include <numbers>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/render/SceneOrder.h"

namespace ct {
namespace {

// Dividing by 360 halves the angle and turns it into radians at once: 60 degrees gives tan 30,
// about 0.577.
float tanHalfFov(float fovDeg) { return std::tan(fovDeg * std::numbers::pi_v<float> / 360.0f); }

}  // namespace

Camera::~Camera() { RenderIndex::leave(*this, slot_); }
void Camera::OnEnable() { RenderIndex::of(engine()).join(*this, slot_); }
void Camera::OnDisable() { RenderIndex::leave(*this, slot_); }

namespace {

// The old way, for a camera made inside a batch that has not closed yet, so not woken and
// not in the index: every active object in scene order.
void findCamera(const std::vector<GameObject*>& level, Camera*& best) {
  // Parents come before their children and only a greater depth replaces `best`, so the first of
  // equals wins. Skipping an inactive object skips its whole subtree.
  for (GameObject* object : level) {
    if (!object->activeInHierarchy() || object->destroyed()) continue;
    if (auto* camera = object->GetComponent<Camera>(); camera && camera->enabled())
      if (!best || camera->depth > best->depth) best = camera;
    findCamera(object->transform().children(), best);
  }
}

}  // namespace

Camera* Camera::main(const Engine& engine) {
  std::vector<Component*> deepest;
  float depth = 0;
  for (Camera* c : RenderIndex::of(engine).cameras()) {
    if (!c->isActiveAndEnabled()) continue;
    // The empty test lets a camera with negative depth be first. Depths 0, 2, 2 leave the last
    // two, and scene order settles the tie.
    if (deepest.empty() || c->depth > depth) {
      deepest.clear();
      depth = c->depth;
    }
    if (c->depth == depth) deepest.push_back(c);
  }
  if (deepest.empty()) {
    Camera* best = nullptr;
    findCamera(engine.roots(), best);
    return best;
  }
  return static_cast<Camera*>(firstInSceneOrder(engine, deepest));
}

Mat4 Camera::viewMatrix() const {
  const Quat inverse = transform().rotation().inverse();
  const Vec3 p = transform().position();
  Mat4 view = Mat4::rotation(inverse) * Mat4::translation({-p.x, -p.y, -p.z});
  // The scene's forward (+z) becomes the graphics card's -z.
  for (int c = 0; c < 4; ++c) view.at(2, c) = -view.at(2, c);
  return view;
}

Mat4 Camera::projectionMatrix(float aspect) const {
  return Mat4::perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(Vec2 point) const {
  const float t = tanHalfFov(fieldOfView);
  const float nx = 2.0f * point.x / 1280.0f - 1.0f;
  const float ny = 2.0f * point.y / 720.0f - 1.0f;
  const Vec3 local{nx * t * kAspect, ny * t, 1.0f};
  const Quat rotation = transform().rotation();
  const Vec3 along = rotation.rotate(local);
  Ray ray;
  // `along` has a forward part of 1 until it is normalised, so this lands on the near plane
  // itself, not at that distance along the ray.
  ray.origin = transform().position() + along * nearClipPlane;
  ray.direction = along * (1.0f / along.length());
  return ray;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec3 local = transform().rotation().inverse().rotate(world - transform().position());
  // A point level with the camera has no projection, and the divisions below would be by zero.
  // Points behind it give a negative z and mirrored x and y.
  if (local.z == 0.0f) return {0, 0, 0};
  const float t = tanHalfFov(fieldOfView);
  const float nx = local.x / (local.z * t * kAspect);
  const float ny = local.y / (local.z * t);
  return {(nx + 1.0f) * 640.0f, (ny + 1.0f) * 360.0f, local.z};
}

}  // namespace ct
