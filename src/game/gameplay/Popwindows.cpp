/*
 * Runs a parking level from intro to result. Awake picks the bike and level, Start sets the
 * count-down and stops the clock, and OkCanvas lets it run. LevelUp and LevelFail settle outcome_,
 * stop the bikes and start a routine that shows the result window a second later. The static
 * gameEnd halts the count-down for both a result and a pause, while outcome_ tells the two apart.
 */
#include "game/gameplay/Popwindows.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "game/common/SceneNames.h"
#include "game/common/SetActive.h"
#include "game/kit/BikeController.h"
#include "game/progress/LevelManger.h"
#include "game/progress/PlayerData.h"
#include "game/progress/SavedKeys.h"
#include "game/shop/inAppPurchase.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

// Clears both velocities as well as locking the body, so no earlier motion is left when the
// constraints are lifted.
void freeze(GameObject* bike) {
  if (!bike) return;
  if (auto* body = bike->GetComponent<Rigidbody>()) {
    body->constraints = RigidbodyConstraints::FreezeAll;
    body->setVelocity({});
    body->setAngularVelocity({});
  }
}

}  // namespace

int chosenBikeIndex(const std::vector<GameObject*>& bikes) {
  const std::string name = Engine::current().settings().GetString(keys::PlayerCar);
  for (std::size_t i = 0; i < bikes.size(); ++i)
    if (bikes[i] && bikes[i]->name == name) return static_cast<int>(i);
  // An empty list would give std::clamp an upper bound of -1, below its lower one, which it does
  // not allow. The 0 returned here is no valid index, so users of chosen_ check the range.
  if (bikes.empty()) return 0;
  return std::clamp(inAppPurchase::next, 0, static_cast<int>(bikes.size()) - 1);
}

int Popwindows::payment(float secondsLeft) {
  // Each bound belongs to the higher pay: 40 seconds left pays 400, 39.9 pays 300, and anything
  // under 20 pays 100.
  if (secondsLeft >= 50) return 500;
  if (secondsLeft >= 40) return 400;
  if (secondsLeft >= 30) return 300;
  if (secondsLeft >= 20) return 200;
  return 100;
}

void Popwindows::Awake() {
  chosen_ = chosenBikeIndex(players);
  for (std::size_t i = 0; i < players.size(); ++i) setActive(players[i], static_cast<int>(i) == chosen_);
  // The saved level counts from 1, the table from 0: level 4 becomes index 3, which is 120
  // seconds.
  inputIndexLevel = engine().settings().GetInt(keys::CurrentLevel) - 1;
}

void Popwindows::Start() {
  timeForEachLevel = kLevelSeconds;
  // Being static, this flag outlives the level that set it, so each start has to clear it.
  gameEnd = false;
  // A level number outside the table plays the nearest level's count-down.
  myTimer = timeForEachLevel[static_cast<std::size_t>(std::clamp(inputIndexLevel, 0, 24))];
  engine().time().timeScale = 0;
  waitingForIntro_ = true;
  // An instance already registered keeps its place, and the window set-up below is not run for
  // this one.
  if (instance) return;
  instance = this;
  if (okCanvasText) okCanvasText->text = "Deliver Cargo to citizens and earn more cash and unlock new bikes !!!";
  for (GameObject* w : {success, pause, fail, NativepNL}) setActive(w, false);
  if (Health) Health->fillAmount = 1;
}

void Popwindows::Update() {
  const std::string cash = std::to_string(PlayerData::GetCurrency());
  for (Text* t : {failScore, totalScore, PauseScore, Cash})
    if (t) t->text = cash;
  // The frame the level starts in was timed before the clock was stopped for the intro.
  if (std::exchange(waitingForIntro_, false)) return;
  if (gameEnd) return;
  // The text rounds down, so 12.7 shows 12. A frame that takes the timer from 0.01 to -0.01 shows
  // 0, and the loss follows in the next Update.
  if (myTimer > 0) {
    myTimer -= engine().time().deltaTime;
    if (timer) timer->text = std::to_string(static_cast<int>(std::floor(std::max(myTimer, 0.0f))));
  } else {
    myTimer = 0;
    LevelFail();
  }
}

void Popwindows::setPauseButton(bool on) {
  if (pausebtn) pausebtn->gameObject().SetActive(on);
}

// Each bike's own engine falls silent: the class-wide controller is only the last one made,
// which need not be the bike being ridden.
void Popwindows::stopBikes() {
  for (GameObject* bike : players)
    if (bike)
      if (auto* controller = bike->GetComponent<BikeController>()) {
        controller->Mute();
        controller->setEnabled(false);
      }
}

void Popwindows::setControls(bool on) {
  if (chosen_ < 0 || chosen_ >= static_cast<int>(players.size()) || !players[chosen_]) return;
  if (auto* controller = players[chosen_]->GetComponent<BikeController>()) controller->inputActive = on;
}

void Popwindows::freezeChosen() {
  if (chosen_ >= 0 && chosen_ < static_cast<int>(players.size())) freeze(players[chosen_]);
}

void Popwindows::play(const std::shared_ptr<const AudioClip>& clip) {
  if (sfx) sfx->PlayOneShot(clip);
}

void Popwindows::LevelFail() {
  // A level already won or lost stays as it was decided.
  if (outcome_ != Outcome::Open) return;
  // Decided before anything else, so a later LevelUp is refused and resume no longer hands back
  // the controls.
  outcome_ = Outcome::Lost;
  setPauseButton(false);
  stopBikes();
  StartCoroutine(failRoutine());
  gameEnd = true;
  freezeChosen();
  if (timer) timer->text = std::string(1, '0');
}

Routine Popwindows::failRoutine() {
  freezeChosen();
  setActive(NativepNL, true);
  co_await WaitForSeconds{1};
  play(Sound_Fail);
  setActive(fail, true);
}

void Popwindows::LevelUp() {
  if (outcome_ == Outcome::Lost) return;
  outcome_ = Outcome::Won;
  stopBikes();
  setPauseButton(false);
  // A repeated call after a win passes the check above; this flag keeps it from paying twice.
  if (!SuccesTrig) {
    // Pays by the time left at this moment: 33 seconds gives 300.
    PlayerData::AddCurrency(payment(myTimer));
    SuccesTrig = true;
    if (levelScore) levelScore->text = std::to_string(PlayerData::currency);
  }
  StartCoroutine(successRoutine());
  gameEnd = true;
}

Routine Popwindows::successRoutine() {
  freezeChosen();
  setActive(NativepNL, true);
  co_await WaitForSeconds{1};
  play(Sound_Win);
  setActive(success, true);
}

void Popwindows::OkCanvas() {
  // Undoes the stop made in Start, so deltaTime and with it the count-down move again.
  engine().time().timeScale = 1;
  setActive(okCanvas, false);
}

void Popwindows::Pause() {
  if (outcome_ != Outcome::Open) return;
  setActive(NativepNL, true);
  setPauseButton(false);
  // The world runs on under the pause window, but the bike does not answer the player.
  setControls(false);
  // The window comes up at once: a pause that waits a second feels like a missed key.
  setActive(pause, true);
  gameEnd = true;
}

void Popwindows::resume() {
  setActive(pause, false);
  // Once the level is decided, closing the pause window must not restart the count-down or wake
  // the bike.
  if (outcome_ != Outcome::Open) return;
  setPauseButton(true);
  setControls(true);
  gameEnd = false;
}

void Popwindows::restart() {
  engine().time().timeScale = 1;
  setActive(NativepNL, false);
  engine().scenes().LoadScene(engine().scenes().activeSceneName());
  setPauseButton(true);
}

void Popwindows::back() {
  setActive(NativepNL, false);
  setActive(success, false);
  engine().time().timeScale = 1;
  setPauseButton(true);
  engine().scenes().LoadScene(scene::MainMenu);
}

void Popwindows::menu() {
  engine().scenes().LoadScene(scene::MainMenu);
  setActive(NativepNL, false);
}

void Popwindows::next() {
  // Done before leaving for the level selection; without a LevelManger the scene still changes.
  if (LevelManger* store = LevelManger::ins.get()) store->LevelCompleted(3);
  setActive(NativepNL, false);
  engine().scenes().LoadScene(scene::LevelSelection);
}

// Maps each pointer in place through its address. chosen_ is an index into players, so it needs no
// mapping.
void Popwindows::Remap(const CloneMap& map) {
  map(players);
  for (GameObject** o : {&okCanvas, &success, &fail, &pause, &NativepNL}) map(*o);
  map(okCanvasText);
  map(pausebtn);
  map(Health);
  for (Text** t : {&Cash, &failScore, &PauseScore, &totalScore, &levelScore, &timer}) map(*t);
  map(sfx);
}

}  // namespace ct
