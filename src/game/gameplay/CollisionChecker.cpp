/*
 * Turns the vehicle's contacts with tagged triggers into calls on the GameManager. Both handlers
 * go through consume, so that a trigger counts once. A checkpoint moves the arrow on at once,
 * while the finish hides the controls, freezes the level and leaves the cutscene to complete_call
 * two seconds later.
 */
#include "game/gameplay/CollisionChecker.h"

#include "game/gameplay/GameManager.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Collider.h"

namespace ct {

void CollisionChecker::Awake() { engine().time().timeScale = 1; }

void CollisionChecker::OnTriggerStay(GameObject& other) {
  if (other.tag != "Finish") return;
  GameManager* manager = GameManager::Ins.get();
  // The manager is tested first, because consume would use up the trigger with no level to tell.
  if (!manager || !consume(other)) return;
  engine().Destroy(other);
  manager->finishsound();
  if (manager->canvasBikeControl) manager->canvasBikeControl->SetActive(false);
  if (manager->canvasVehicleControl) manager->canvasVehicleControl->SetActive(false);
  manager->istimeActivate = false;
  manager->freeze_all();
  Invoke(2.0f, [this] { complete_call(); });
}

void CollisionChecker::OnTriggerEnter(GameObject& other) {
  if (other.tag != "CheckPoint") return;
  GameManager* manager = GameManager::Ins.get();
  if (!manager || !consume(other)) return;
  manager->checkpointsound();
  manager->arrowtarget_updater();
  engine().Destroy(other);
}

bool CollisionChecker::consume(GameObject& trigger) {
  if (trigger.destroyed()) return false;
  // Other collider shapes stay enabled, so the list below has to stop their repeats.
  if (auto* box = trigger.GetComponent<BoxCollider>()) box->setEnabled(false);
  std::erase_if(reached_, [](const Weak<GameObject>& o) { return !o; });
  for (const auto& o : reached_)
    if (o.get() == &trigger) return false;
  reached_.emplace_back(&trigger);
  return true;
}

void CollisionChecker::complete_call() {
  if (auto* manager = GameManager::Ins.get()) {
    manager->arrowtarget_updater();
    manager->cutscene();
  }
}

}  // namespace ct
