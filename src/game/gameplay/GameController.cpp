/*
 * Runs a delivery level from the player's bike: it places the bike for the saved level, follows
 * hits, bonuses and parking, and reports the result to Popwindows. Parking freezes the bike and
 * reports the level up, and Nexttarget releases it again and shows the next spot. Checks on the
 * outcome keep a level that is already lost from being won by a late bonus or parking.
 */
#include "game/gameplay/GameController.h"

#include <algorithm>

#include "game/common/SetActive.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Popwindows.h"
#include "game/kit/BikeController.h"
#include "game/progress/SavedKeys.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/physics/Collision.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/ui/Image.h"

namespace ct {
namespace {

Popwindows* windows() { return Popwindows::instance.get(); }

void levelUp() {
  if (auto* w = windows()) w->LevelUp();
}

void levelFail() {
  if (auto* w = windows()) w->LevelFail();
}

}  // namespace

// A level starts at parkings[level - 1], and this gives its next spot: level 1 goes from 0 to 3,
// level 18 to 20, level 19 to 15 and level 25 to 21. Other levels have none.
int GameController::nextSpotIndex(int level) {
  if (level >= 1 && level <= 18) return level + 2;
  if (level >= 19 && level <= 25) return level - 4;
  return -1;
}

GameObject* GameController::spot(int index) const {
  // Out-of-range indexes give null, including the -1 that stands for no next spot.
  return index >= 0 && index < static_cast<int>(parkings.size()) ? parkings[static_cast<std::size_t>(index)] : nullptr;
}

bool GameController::lost() const {
  auto* w = windows();
  // With no Popwindows present, the level counts as not lost.
  return w && w->outcome() == Popwindows::Outcome::Lost;
}

void GameController::Awake() { inputIndexLevel = engine().settings().GetInt(keys::CurrentLevel); }

void GameController::Start() {
  // When another controller already holds ins, this one leaves the bike and the spots alone.
  if (ins) return;
  ins = this;
  setActive(spot(inputIndexLevel - 1), true);
  setActive(sounds, true);
  const int at = inputIndexLevel - 1;
  if (at >= 0 && at < static_cast<int>(locations.size()) && locations[static_cast<std::size_t>(at)]) {
    const Transform& pose = locations[static_cast<std::size_t>(at)]->transform();
    // Body and transform both take the pose, so that physics and the scene agree on where the bike
    // stands.
    if (auto* body = gameObject().GetComponent<Rigidbody>())
      body->Teleport(pose.position(), pose.rotation());
    transform().setPosition(pose.position());
    transform().setRotation(pose.rotation());
  }
  levelDelivery = 1;
}

void GameController::Update() {
  // The delivery check below runs only in a frame that begins without a marker, such as after
  // Nexttarget has destroyed the old one.
  if (icon) return;
  icon = engine().Find(kMarkerName);
  if (levelDelivery == PizzaDelivered) {
    freeze(true);
    levelUp();
  }
}

void GameController::freeze(bool frozen) {
  auto* body = gameObject().GetComponent<Rigidbody>();
  if (!body) return;
  body->constraints = frozen ? RigidbodyConstraints::FreezeAll : RigidbodyConstraints::None;
  // Clearing the speeds keeps the bike from moving off at its old pace once the constraints are
  // lifted.
  if (frozen) {
    body->setVelocity({});
    body->setAngularVelocity({});
  }
}

void GameController::OnCollisionEnter(const Collision& collision) {
  if (!collision.gameObject) return;
  auto* w = windows();
  // Once the level is decided a hit changes nothing.
  if (w && w->outcome() != Popwindows::Outcome::Open) return;
  const std::string& tag = collision.gameObject->tag;
  if (tag == "Enemy") {
    // Without a damage bar these hits cost nothing, while a MajorEnemy ends the level either way.
    if (!damage) return;
    // One hit takes a full bar from 1 to 0.8, and the clamp keeps it from going below 0.
    damage->fillAmount = std::clamp(damage->fillAmount - 0.2f, 0.0f, 1.0f);
    if (damage->fillAmount <= 0) levelFail();
  } else if (tag == "MajorEnemy") {
    levelFail();
  }
}

void GameController::OnTriggerEnter(GameObject& other) {
  if (other.tag != "Bonus" || lost()) return;
  ++bonus_check;
  engine().Destroy(other);
  // Tested for exactly 3, so a fourth bonus does not report the level again.
  if (bonus_check == 3) {
    setActive(sounds, false);
    levelUp();
  }
}

void GameController::OnTriggerStay(GameObject& other) {
  if (other.tag == "Parking") {
    // A bike that reaches the spot after the level was lost has still lost it.
    if (lost()) return;
    // This handler repeats while the bike stands in the trigger, so the spot is hidden before the
    // win is reported.
    other.SetActive(false);
    freeze(true);
    if (blackCanvas) {
      blackCanvas->SetActive(true);
      // Held weakly, as the canvas may be gone before the second is over.
      Invoke(1, [canvas = Weak<GameObject>(blackCanvas)] {
        if (canvas) canvas->SetActive(false);
      });
    }
    setActive(sounds, false);
    levelUp();
    GameObject* mine = spot(inputIndexLevel - 1);
    GamePlay* play = GamePlay::ins.get();
    if (mine && play && play->SFXsource) {
      if (mine->tag == "male") play->SFXsource->PlayOneShot(play->maleTU);
      if (mine->tag == "female") play->SFXsource->PlayOneShot(play->fmTU);
    }
    return;
  }
  // Tested before the enemy tag, so touching a MajorEnemy trigger after the game has ended does
  // not report a loss.
  if (Popwindows::gameEnd) {
    setActive(ParkImage, false);
  } else if (other.tag == "MajorEnemy") {
    levelFail();
  }
}

void GameController::Nexttarget() {
  if (GameObject* mine = spot(inputIndexLevel - 1)) engine().Destroy(*mine);
  if (GameObject* marker = icon.get()) engine().Destroy(*marker);
  ++PizzaDelivered;
  setActive(runner, true);
  if (auto* bike = gameObject().GetComponent<BikeController>()) bike->setEnabled(true);
  freeze(false);
  setActive(spot(nextSpotIndex(inputIndexLevel)), true);
}

void GameController::Remap(const CloneMap& map) {
  for (GameObject** o : {&sounds, &ParkImage, &runner, &blackCanvas}) map(*o);
  map(damage);
  map(parkings);
  map(locations);
}

}  // namespace ct
