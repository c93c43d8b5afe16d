#include "game/gameplay/ScorePickup.h"

#include "game/gameplay/CollisionChecker.h"
#include "game/gameplay/GameManager.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {
namespace {

bool isPlayerVehicle(GameObject& other) {
  for (Transform* t = &other.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<CollisionChecker>()) return true;
  return false;
}

}  // namespace

void ScorePickup::OnTriggerEnter(GameObject& other) {
  // The vehicle's wheels and body may enter in the same step: the coin counts once.
  if (taken_ || !isPlayerVehicle(other)) return;
  GameManager* manager = GameManager::Ins.get();
  // Scores() also writes the count into the stars: after the rating it would change what
  // "Next" records, so a coin ridden through behind the completion window stays.
  if (!manager || manager->isLevelCompleted) return;
  taken_ = true;
  manager->Scores();
  engine().Destroy(gameObject());
}

}  // namespace ct
