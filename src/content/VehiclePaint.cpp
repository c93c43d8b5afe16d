/*
 * Paints vehicles by giving their matching parts one shared material, and readies them for the
 * showroom or a level. In a level the position in the list ties things together: vehicle i takes
 * its factory colour from spec i and its bought colour from the saved keys of i, so the vehicles
 * must be in the catalogue's order.
 */
#include "content/VehiclePaint.h"

#include <functional>

#include "content/RiderWardrobe.h"
#include "content/VehicleCatalog.h"
#include "game/frontend/Charactercustomization.h"
#include "game/frontend/InAppManager.h"
#include "game/progress/SavedKeys.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/render/MeshRenderer.h"

namespace ct {
namespace {

void eachRenderer(GameObject& object, const std::function<void(MeshRenderer&)>& visit) {
  if (auto* r = object.GetComponent<MeshRenderer>()) visit(*r);
  for (GameObject* child : object.transform().children()) eachRenderer(*child, visit);
}

}  // namespace

std::shared_ptr<Material> sharePaint(GameObject& vehicle, Color factory) {
  auto paint = std::make_shared<Material>();
  paint->color = factory;
  eachRenderer(vehicle, [&](MeshRenderer& r) {
    // Parts are found by their exact factory colour, so tyres and glass in other colours stay as
    // they are. Call this before repainting: once the shared paint has another colour, a second
    // call no longer finds those parts.
    if (r.material && r.material->color == factory && !r.material->texture) r.material = paint;
  });
  return paint;
}

void makeShowroomPiece(GameObject& vehicle) {
  for (const auto& c : vehicle.components()) {
    if (auto* body = dynamic_cast<Rigidbody*>(c.get())) {
      body->isKinematic = true;
      body->useGravity = false;
    } else if (!dynamic_cast<Collider*>(c.get())) {
      c->setEnabled(false);
    }
  }
}

void dressLevelVehicles(Engine& engine, const std::vector<GameObject*>& vehicles, const std::vector<GameObject*>& riders) {
  const auto specs = assets::vehicles();
  const auto& settings = engine.settings();
  // Stops at the shorter list. An empty slot is skipped but still counts, so later vehicles keep
  // their own index.
  for (std::size_t i = 0; i < vehicles.size() && i < specs.size(); ++i) {
    if (!vehicles[i]) continue;
    auto paint = sharePaint(*vehicles[i], specs[i].color);
    // The color_r key alone decides whether a colour was bought.
    if (settings.HasKey(keys::color_r(static_cast<int>(i)))) paint->color = boughtColour(settings, static_cast<int>(i));
  }
  // Dressed now: the vehicles wait hidden until the level puts the chosen one out.
  for (GameObject* rider : riders)
    if (rider) addOutfitApplier(engine, *rider).Dress();
}

}  // namespace ct
