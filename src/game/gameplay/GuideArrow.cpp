/*
 * Redraws the parent's heading on a board tilted towards the eye, as the angle it makes with the
 * ground viewing direction. Without a main camera or parent, or with the camera at the arrow, the
 * last rotation stays.
 */
#include "game/gameplay/GuideArrow.h"

#include <cmath>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Rotation.h"
#include "runtime/render/Camera.h"

namespace ct {

void GuideArrow::LateUpdate() {
  const Camera* camera = Camera::main(engine());
  const Transform* parent = transform().parent();
  if (!camera || !parent) return;
  const Vec3 up{0, 1, 0};
  const Vec3 toEye = normalized(camera->transform().position() - transform().position());
  if (toEye.length() < 0.5f) return;
  // The way the player looks at the arrow, along the ground; straight from above, the camera's.
  Vec3 view = normalized(Vec3{-toEye.x, 0, -toEye.z});
  if (view.length() < 0.5f) {
    const Vec3 forward = camera->transform().rotation().rotate({0, 0, 1});
    view = normalized(Vec3{forward.x, 0, forward.z});
    if (view.length() < 0.5f) view = {0, 0, 1};
  }
  Vec3 boardUp = normalized(up - toEye * up.dot(toEye));
  // From straight overhead, up has no part across the line of sight, so the ground view takes its
  // place.
  if (boardUp.length() < 0.5f) boardUp = view;
  const Vec3 right = toEye.cross(boardUp);
  const float l = lean * 3.14159265f / 180.0f;
  // At 35 degrees face keeps cos 35, about 0.82, towards the eye.
  const Vec3 away = boardUp * std::cos(l) - toEye * std::sin(l);
  const Vec3 face = boardUp * std::sin(l) + toEye * std::cos(l);

  Vec3 heading = parent->rotation().rotate({0, 0, 1});
  heading = normalized(Vec3{heading.x, 0, heading.z});
  if (heading.length() < 0.5f) heading = view;
  // Heading along the view gives 0 and points away; 90 degrees gives right.
  const float bearing = std::atan2(heading.dot(up.cross(view)), heading.dot(view));
  const Vec3 point = away * std::cos(bearing) + right * std::sin(bearing);
  transform().setRotation(fromAxes(face.cross(point), face, point));
}

}  // namespace ct
