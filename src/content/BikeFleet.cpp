/*
 * Turns the bike list into vehicles of the bike kind, in list order, on a row with 20 between
 * neighbours: the bike at index 2 stands at x = 1040, z = 1000.
 */
#include "content/BikeFleet.h"

#include "content/VehicleBuilder.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Layers.h"

namespace ct {

std::vector<GameObject*> buildBikeFleet(Engine& engine, const std::vector<assets::BikeEntry>& bikes) {
  std::vector<GameObject*> out;
  int index = 0;
  for (const auto& b : bikes) {
    VehicleSpec spec = b.spec;
    spec.kind = VehicleKind::Bike;
    GameObject& v = buildVehicle(engine, spec, index, {1000.0f + 20.0f * static_cast<float>(index), 0, 1000},
                                 Quat::identity(), spec.name);
    v.layer = layers::kVehicle;
    v.tag = "Player";
    out.push_back(&v);
    ++index;
  }
  return out;
}

}  // namespace ct
