/*
 * Switches on the chosen bike when the scene starts and keeps the first follow camera found in the
 * scene aimed at it.
 */
#include "game/gameplay/GamePlay.h"

#include "game/cameras/VehicleCamera1.h"
#include "game/gameplay/Popwindows.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {
namespace {

// Depth first: the object itself, then each child's whole subtree.
VehicleCamera1* findCamera(const GameObject& object) {
  if (auto* c = object.GetComponent<VehicleCamera1>()) return c;
  for (auto* child : object.transform().children())
    if (auto* c = findCamera(*child)) return c;
  return nullptr;
}

}  // namespace

void GamePlay::Awake() { ins = this; }

GameObject* GamePlay::chosenBike() const {
  // An index outside the list gives null, so no bike is switched on.
  return index_ >= 0 && index_ < static_cast<int>(bikes.size()) ? bikes[static_cast<std::size_t>(index_)] : nullptr;
}

void GamePlay::Start() {
  index_ = chosenBikeIndex(bikes);
  for (GameObject* root : engine().roots())
    if (!camera) camera = findCamera(*root);
  if (GameObject* bike = chosenBike()) bike->SetActive(true);
}

void GamePlay::Update() {
  if (camera) camera->target = chosenBike();
}

void GamePlay::Remap(const CloneMap& map) {
  map(bikes);
  map(camera);
  map(SFXsource);
}

}  // namespace ct
