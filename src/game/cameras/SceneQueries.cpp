/*
 * Passes the cameras' physics questions to functions held in one shared SceneQueries, and builds
 * PointerDrag on top of the ray query. The object is created on the first call to sceneQueries,
 * and each query looks up its function anew, so one installed later takes effect at once.
 */
#include "game/cameras/SceneQueries.h"

#include <limits>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/render/Camera.h"

namespace ct {

SceneQueries& sceneQueries() {
  static SceneQueries queries;
  return queries;
}

std::optional<SceneHit> castRay(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
  auto& q = sceneQueries();
  // Calling an empty std::function throws, hence the test before the call.
  if (!q.raycast || layerMask == 0) return std::nullopt;
  return q.raycast(ray, maxDistance, layerMask);
}

float bodySpeed(const GameObject& body) {
  auto& q = sceneQueries();
  return q.speed ? q.speed(body) : 0.0f;
}

bool PointerDrag::update(Engine& engine, const GameObject& self) {
  const Input& input = engine.input();
  if (input.pointerDown) {
    dragging_ = false;
    if (Camera* camera = Camera::main(engine)) {
      const Ray ray = camera->ScreenPointToRay(input.mousePosition);
      auto hit = castRay(ray, std::numeric_limits<float>::infinity(), kDefaultRaycastLayers);
      dragging_ = hit && hit->object == &self;
    }
  }
  if (!input.pointerHeld) dragging_ = false;
  return dragging_;
}

}  // namespace ct
