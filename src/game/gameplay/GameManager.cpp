/*
 * Takes one level from the saved choice of level and vehicle to a win or a loss. Awake picks the
 * records, Start fills the briefing, and the "Start" button places the vehicle and sets two clocks
 * going: time for the current delivery, and totaltime for the whole level. At a stop, cutscene
 * raises ok_deliveries; no_of_delivery_checker must run after it, since it reads that count to
 * begin the next delivery or complete the level. Running out of time fails the level, while the
 * share of totaltime left at completion decides stars and coins.
 */
#include "game/gameplay/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/analytics/FbAnalytics.h"
#include "game/cameras/VehicleCamera1.h"
#include "game/cameras/VehicleCamera2.h"
#include "game/common/WholeNumber.h"
#include "game/gameplay/Facing.h"
#include "game/gameplay/Payout.h"
#include "game/gameplay/VehicleKit.h"
#include "game/gameplay/boymovement.h"
#include "game/progress/CoinWallet.h"
#include "game/progress/LevelManger.h"
#include "game/progress/SavedKeys.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/SavedSettings.h"
#include "runtime/animation/Animator.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

// A null object is skipped, so callers can pass optional scene objects without checking them.
void show(GameObject* object, bool on) {
  if (object) object->SetActive(on);
}
void show(const Weak<GameObject>& object, bool on) { show(object.get(), on); }

void setText(Text* text, std::string value) {
  if (text) text->text = std::move(value);
}
// Writes to the first Text found in the object or its children; without one the call does nothing.
void setText(GameObject* object, std::string value) {
  if (object)
    if (auto* text = object->GetComponentInChildren<Text>()) text->text = std::move(value);
}
// Gives an empty string when the object or its Text is missing, so a missing label can't be told
// from a blank one.
std::string textOf(GameObject* object) {
  if (!object) return {};
  auto* text = object->GetComponentInChildren<Text>();
  return text ? text->text : std::string{};
}
// Labels double as storage for some numbers here, such as the coins and the remaining deliveries;
// a missing label counts as 0.
int numberIn(Text* text) { return text ? wholeNumber(text->text) : 0; }

AudioSource* source(GameObject* object) { return object ? object->GetComponent<AudioSource>() : nullptr; }
// A sound switched on plays; switched off it falls silent.
void switchSound(GameObject* object, bool on) {
  if (!object) return;
  object->SetActive(on);
  if (auto* s = source(object)) {
    if (on)
      s->Play();
    else
      s->Stop();
  }
}
void playSound(GameObject* object) {
  if (auto* s = source(object)) s->Play();
}
void enable(Component* component, bool on) {
  if (component) component->setEnabled(on);
}
// Copies position and rotation but not scale, and leaves the object where it is when either side
// is missing.
void moveTo(GameObject* object, GameObject* pose) {
  if (!object || !pose) return;
  object->transform().setPosition(pose->transform().position());
  object->transform().setRotation(pose->transform().rotation());
}

}  // namespace

// Names are matched exactly. "Start" runs StartLevel, not the lifecycle method Start. The rows
// bound to Nothing are known names that deliberately have no effect here.
const GameManager::CommandRow GameManager::kCommands[] = {
    {"Next", &GameManager::Next},         {"Restart", &GameManager::Restart},
    {"Home", &GameManager::Home},         {"Resume", &GameManager::Resume},
    {"Pause", &GameManager::Pause},       {"Engine", &GameManager::EngineSwitch},
    {"Start", &GameManager::StartLevel},  {"Respawn", &GameManager::Respawn},
    {"Steering", &GameManager::Nothing},  {"UiButton", &GameManager::Nothing},
    {"Tilt", &GameManager::Nothing},      {"Ok", &GameManager::Ok},
};

std::string GameManager::mode() const { return engine().settings().GetString(keys::Mode); }

// A delivery without its own entry gets the present value of time, so its clock simply runs on:
// with two entries, delivery 2 is out of range and keeps what is left. Without a level the answer
// is 0.
float GameManager::deliveryTime(int delivery) {
  if (!hasLevel()) return 0;
  const auto& times = level().Level_timeinSeconds;
  if (delivery < 0 || delivery >= static_cast<int>(times.size())) return time;
  return times[static_cast<std::size_t>(delivery)];
}

void GameManager::Awake() {
  auto& settings = engine().settings();
  const int number = settings.GetInt(keys::CurrentLevel);
  // The saved level number counts from 1 and the records from 0, while the saved vehicle index is
  // used as it stands. The testing numbers below count from 1 for both.
  levelindex = number - 1;
  SelectedCarNo = settings.GetInt(keys::CurrentVehicleIndex);
  if (istesting) {
    levelindex = testing_level_no - 1;
    SelectedCarNo = testing_vehicle_no - 1;
  } else {
    // Each mode plays its own records: "Stunt" those from kStuntRecord on, the others those
    // before it. A number beyond them would play another mode's level.
    const std::string m = mode();
    const int size = static_cast<int>(Levels.size());
    const int first = m == keys::mode::Stunt ? kStuntRecord : 0;
    const int end = m == keys::mode::Stunt ? size : std::min(kStuntRecord, size);
    // Stunt level 3 becomes index 2, then 2 + 25 = 27. In the other modes number 26 becomes index
    // 25, which is not below the end, so the mode's first record is played instead.
    levelindex += first;
    if (levelindex < first || levelindex >= end) {
      Log::warning("Level " + std::to_string(number) + " is not a level of mode \"" + m + "\"; playing its first level");
      levelindex = first;
    }
  }
  // The front end always names a record; a hand-edited or stale setting opens the first one.
  if (!hasLevel()) {
    Log::warning("Level record " + std::to_string(levelindex) + " does not exist; playing level 1");
    levelindex = 0;
  }
  // With an empty list even index 0 is no record, which is why later methods still ask hasLevel
  // and hasVehicle before they use level() or vehicle().
  if (!hasVehicle()) {
    Log::warning("Vehicle record " + std::to_string(SelectedCarNo) + " does not exist; driving vehicle 0");
    SelectedCarNo = 0;
  }
  for (GameObject* o : {PauseBtn, canvasVehicleControl, canvasBikeControl, ScorePanelValue, TimerPanel, Techmeter,
                        Deliveries_Panel})
    show(o, false);
  isLevelCompleted = false;
  Ins = this;
  // Pause and Over set the time scale to 0, and Next loads its scene without restoring it, so each
  // level sets it back here.
  engine().time().timeScale = 1;
  // The volume is the player's choice from the menus: the level leaves it as it is.
}

void GameManager::Start() {
  if (hasLevel()) {
    setText(customer_text_val, level().Customer_Pizza_info);
    setText(StartUpPanelVal, level().Level_instructions);
    setText(owner_reply_val, level().Owner_reply);
  }
  StartThings();
}

void GameManager::StartThings() {
  isfaderpanel(false);
  // Update fails the level whenever time is 0 or less, even before the level is started, so time
  // needs the first delivery's seconds already here.
  time = deliveryTime(ok_deliveries);
  istimeActivate = false;
  // Read once per level: the fail window, the event log and the payout sum all use the total the
  // level began with.
  totalScore = engine().settings().GetInt(keys::TotalScore);
  show(Instruction_panel, false);
  if (Maincamera) {
    moveTo(Maincamera, StartCameraPostition);
    Maincamera->SetActive(true);
  }
}

void GameManager::OnDestroy() {
  // Clears the shared pointer only if it still names this object, so a newer manager that has
  // registered itself in Awake stays registered.
  if (Ins.get() == this) Ins.reset();
}

void GameManager::Remap(const CloneMap& map) {
  // The list holds the addresses of the members, so one loop can replace each pointer with the
  // map's answer for it.
  for (GameObject** o : {&TimerPanel, &displaySeconds, &displayMinutes, &LevelCompletionPanel, &LevelFailWindow,
                         &LevelPausePanel, &StartUpPanel, &ScorePanelValue, &canvasVehicleControl, &canvasBikeControl,
                         &PauseBtn, &Instruction_panel, &faderpanel, &Maincamera, &StartCameraPostition,
                         &Time_short_panel, &Techmeter, &Deliveries_Panel, &CutsceneCharacter})
    *o = map.map(*o);
  map(uistars);
  faderanimator = map.map(faderanimator);
  bikeCamera = map.map(bikeCamera);
  carCamera = map.map(carCamera);
}

void GameManager::Update() {
  // The clock moves before the test below, so a delivery that runs out fails in the same frame.
  time_updater();
  if (time <= 0) {
    Over();
    // A value above 0 keeps Over from running again on the next frame, and with the clock switched
    // off it stays there.
    time = 10;
    istimeActivate = false;
  }
  // Only a running delivery can be short of time: at completion totaltime holds the share left.
  const float p = totaltime / totaltimetemp * 100;
  // With 200 seconds for the whole level, the warning comes once 70 or fewer are left. The flag
  // limits it to one showing, so hiding the panel later does not bring it back.
  if (istimeActivate && p <= 35 && !is_short_time_panel && mode() != keys::mode::Free) {
    show(Time_short_panel, true);
    is_short_time_panel = true;
  }
  if (hasVehicle() && vehicle().Arrow && vehicle().Arrow->activeInHierarchy()) {
    Transform& arrow = vehicle().Arrow->transform();
    const Vec3 to = arrowtarget - arrow.position();
    // When the arrow sits on its target there is no direction to turn to, so it keeps its last
    // rotation.
    if (to.length() > 1e-4f) arrow.setRotation(uprightTowards(to));
  }
  if (Techmeter && kit && hasVehicle()) {
    char speed[16];
    std::snprintf(speed, sizeof speed, "%d", static_cast<int>(std::lround(kit->speedKmh(vehicle()))));
    setText(Techmeter, speed);
  }
}

void GameManager::time_updater() {
  if (!istimeActivate) return;
  const float dt = engine().time().deltaTime;
  totaltime -= dt;
  time -= dt;
  // 125.4 seconds give 125 % 60 = 5 and 125.4 / 60 cut to 2, shown as "02" and ":05"; the colon
  // belongs to the seconds label. Minutes wrap at 60, so a full hour reads "00".
  sec = static_cast<float>(static_cast<int>(std::trunc(time)) % 60);
  min = static_cast<float>(static_cast<int>(std::trunc(time / 60)) % 60);
  const int s = static_cast<int>(sec), m = static_cast<int>(min);
  setText(displaySeconds, (s < 10 ? ":0" : ":") + std::to_string(s));
  setText(displayMinutes, (m <= 9 ? "0" : "") + std::to_string(m));
}

// Runs the first row with this name; an unknown name does nothing.
void GameManager::Panel_Buttons(std::string_view val) {
  for (const auto& row : kCommands)
    if (row.name == val) {
      (this->*row.run)();
      return;
    }
}

void GameManager::StartLevel() {
  if (!hasLevel() || !hasVehicle()) return;
  LevelsInfo& info = level();
  Players& car = vehicle();
  isfaderpanel(false);
  show(Deliveries_Panel, true);
  show(TimerPanel, mode() == keys::mode::Cofee);
  if (auto* character = StartCharacter.get()) engine().Destroy(*character);
  StartCharacter.reset();
  show(Techmeter, true);
  show(info.Level_Object, true);
  // All stops and checkpoints are hidden first, so that only the current delivery's pair and the
  // arrow's target end up visible, whatever the scene had switched on.
  for (auto* o : info.player_drop_point) show(o, false);
  for (auto* o : info.pizza_droppoint) show(o, false);
  for (auto& o : info.Cheeckpoints) show(o, false);
  const auto first = static_cast<std::size_t>(ok_deliveries);
  if (first < info.pizza_droppoint.size()) show(info.pizza_droppoint[first], true);
  if (first < info.player_drop_point.size()) show(info.player_drop_point[first], true);
  // Placed while its controls are still to be switched off and on again below, so driving begins
  // from the start point.
  moveTo(car.player_vehicle, info.player_vehicle_startpoint);
  show(car.player_vehicle, true);
  if (car.isbike) {
    enable(car.bikeController, false);
    enable(car.aiDriver, false);
  } else {
    enable(car.aiDriver, false);
    enable(car.carRig, false);
  }
  switchCamera(true);
  arrowtarget_updater();
  show(car.isbike ? canvasBikeControl : canvasVehicleControl, true);
  // The level's clock is the sum of its deliveries: entries of 60 and 90 give 150. totaltimetemp
  // keeps that sum as the base for the percentages in Update and afterofferpanel.
  for (float seconds : info.Level_timeinSeconds) totaltime += seconds;
  totaltimetemp = totaltime;
  istimeactive();
  // temptime remembers this value for Respawn and lives_checker to put back.
  time = temptime = deliveryTime(ok_deliveries);
  show(PauseBtn, true);
  show(StartUpPanel, false);
  enable(car.aiDriver, true);
  enable(car.isbike ? car.bikeController : car.carRig, true);
  const auto drops = std::to_string(info.player_drop_point.size());
  setText(deliveries_text_val, "/" + drops);
  setText(remaining_deliveries, drops);
}

// Works on the follow camera that fits the vehicle. Switching on also hands it the vehicle and its
// distance, height and angle again; switching off only disables it.
void GameManager::switchCamera(bool on) {
  if (!hasVehicle()) return;
  Players& car = vehicle();
  Component* camera = car.isbike ? static_cast<Component*>(bikeCamera) : carCamera;
  enable(camera, on);
  FollowView* view = car.isbike ? static_cast<FollowView*>(bikeCamera) : carCamera;
  if (on && view) {
    view->target = car.player_vehicle;
    view->distance = car.camera_distance;
    view->height = car.camera_height;
    view->Angle = car.camera_angle;
  }
}

// Each call leads the arrow one step on. With two checkpoints, the first two calls light
// checkpoints 0 and 1, and from the third on the arrow points at the customer of delivery
// ok_deliveries. A missing object leaves the arrow on its previous target.
void GameManager::arrowtarget_updater() {
  if (!hasLevel()) return;
  LevelsInfo& info = level();
  if (no_of_checkpoints == static_cast<int>(info.Cheeckpoints.size())) {
    if (ok_deliveries < static_cast<int>(info.pizza_droppoint.size())) {
      GameObject* customer = info.pizza_droppoint[static_cast<std::size_t>(ok_deliveries)];
      if (customer) {
        arrowtarget = customer->transform().position();
        customer->SetActive(true);
      }
    }
  } else if (no_of_checkpoints < static_cast<int>(info.Cheeckpoints.size())) {
    if (auto* checkpoint = info.Cheeckpoints[static_cast<std::size_t>(no_of_checkpoints)].get()) {
      arrowtarget = checkpoint->transform().position();
      checkpoint->SetActive(true);
    }
    no_of_checkpoints += 1;
  }
}

void GameManager::checkpointsound() { playSound(CheckPoint_sound); }
void GameManager::finishsound() { switchSound(finish_sound, true); }
// Despite its name this silences the gameplay sound; completion and failure call it.
void GameManager::gameplaysound() { switchSound(gameplay_sound, false); }
void GameManager::failsound() { switchSound(fail_sound, true); }
void GameManager::pickupsound() { playSound(pickup_sound); }
void GameManager::Welcomesound() { playSound(female_thankyou); }

// Holds the vehicle still until no_of_delivery_checker releases it at its end.
void GameManager::freeze_all() {
  if (!hasVehicle() || !kit) return;
  kit->freeze(vehicle(), true);
  if (vehicle().isbike) kit->zeroAcceleration(vehicle());
}

void GameManager::cutscene() {
  if (!hasLevel() || !hasVehicle()) return;
  LevelsInfo& info = level();
  Players& car = vehicle();
  show(Time_short_panel, false);
  // Ridden on to this stop without "Ok": the last delivery's instruction is over.
  show(Instruction_panel, false);
  show(car.Arrow, false);
  show(Techmeter, false);
  show(PauseBtn, false);
  if (car.isbike) {
    if (kit) kit->setInputActive(car, false);
    show(car.player_vehicle_character, false);
  }
  show(Maincamera, false);
  // Taken before ok_deliveries goes up, so k is the stop being served, and the walker and its
  // target both belong to this delivery.
  const auto k = static_cast<std::size_t>(ok_deliveries);
  if (CutsceneCharacter && k < info.player_drop_point.size() && info.player_drop_point[k]) {
    Transform& stop = info.player_drop_point[k]->transform();
    GameObject& walker = engine().Instantiate(*CutsceneCharacter, &stop);
    // The clone takes the template's local pose, so it stands in the same place relative to
    // whichever stop is its parent.
    walker.transform().localPosition = CutsceneCharacter->transform().localPosition;
    walker.transform().localRotation = CutsceneCharacter->transform().localRotation;
    walker.SetActive(true);
    cutscenechar_clone = &walker;
    if (auto* movement = walker.GetComponent<boymovement>(); movement && k < info.pizza_droppoint.size() &&
                                                               info.pizza_droppoint[k])
      movement->target = &info.pizza_droppoint[k]->transform();
  }
  switchCamera(false);
  // From here on the count means deliveries done. In a level of three, the first stop makes it 1
  // and shows pair 1; the last makes it 3 and shows nothing more.
  ok_deliveries += 1;
  if (ok_deliveries < deliveries()) {
    const auto next = static_cast<std::size_t>(ok_deliveries);
    if (next < info.player_drop_point.size()) show(info.player_drop_point[next], true);
    // Needs no size check, because deliveries() is the size of this very list.
    show(info.pizza_droppoint[next], true);
    // The stop handed out the customer just served; the arrow leads on to the next one.
    arrowtarget_updater();
  }
}

// Ends the cut-scene: it undoes what cutscene hid, removes the walker, then either opens the next
// delivery or completes the level.
void GameManager::no_of_delivery_checker() {
  if (!hasVehicle()) return;
  Players& car = vehicle();
  isfaderpanel(false);
  show(PauseBtn, true);
  show(car.Arrow, true);
  show(Maincamera, true);
  show(Techmeter, true);
  if (car.isbike) show(car.player_vehicle_character, true);
  if (auto* walker = cutscenechar_clone.get()) engine().Destroy(*walker);
  cutscenechar_clone.reset();
  if (ok_deliveries < deliveries()) {
    setText(Instruction_panel_val, level().delivery_instruction);
    show(Instruction_panel, true);
    // The vehicle is free again: the next delivery's clock runs from now, "Ok" or not.
    time = deliveryTime(ok_deliveries);
    // Only time is set anew; totaltime keeps counting over the whole level.
    istimeactive();
    if (car.isbike) {
      if (kit) kit->setInputActive(car, true);
      switchCamera(true);
      show(canvasBikeControl, true);
    } else {
      switchCamera(true);
      show(canvasVehicleControl, true);
    }
    // The label itself holds the count, so "3" becomes "2".
    if (remaining_deliveries) setText(remaining_deliveries, std::to_string(numberIn(remaining_deliveries) - 1));
  } else {
    switchCamera(true);
    gameplaysound();
    complete();
  }
  // Last in both cases. After a completed level the vehicle is released too, but stopDriving has
  // already disabled its controllers.
  if (kit) kit->freeze(car, false);
}

void GameManager::muteVehicle() {
  if (kit && hasVehicle()) kit->mute(vehicle());
}

// The bike and the car are driven by different components, so the record's isbike flag decides
// which one is disabled beside the AI driver.
void GameManager::stopDriving() {
  if (!hasVehicle()) return;
  Players& car = vehicle();
  enable(car.aiDriver, false);
  enable(car.isbike ? car.bikeController : car.carRig, false);
}

void GameManager::complete() {
  muteVehicle();
  show(canvasBikeControl, false);
  show(canvasVehicleControl, false);
  // The keyboard and the gamepad drive through the controller, not the hidden canvases.
  stopDriving();
  afterofferpanel();
}

void GameManager::afterofferpanel() {
  show(LevelCompletionPanel, true);
  isLevelCompleted = true;
  show(PauseBtn, false);
  setText(CompletionScorevalue, textOf(ScorePanelValue));
  // Must be kept before totaltime is overwritten with the percentage, since timeLeft() reports
  // seconds.
  secondsLeft_ = totaltime;
  const float p = totaltime / totaltimetemp * 100;
  totaltime = p;
  int coins = 0;
  // The bounds belong to the lower prize: 75 of 150 seconds is 50 percent and gives one star, 90
  // is 60 percent and gives two. In Free mode the clock never runs, so a level with time entries
  // ends at 100 percent with three stars.
  if (p <= 50) {
    stars = 1;
    coins = 400;
  } else if (p <= 70) {
    stars = 2;
    coins = 600;
  } else {
    stars = 3;
    coins = 1000;
  }
  // Adds to whatever number the label already shows; coinsAddition reads its result back, so this
  // has to come first.
  setText(levelUpCoins, std::to_string(numberIn(levelUpCoins) + coins));
  // Hidden first, so stars lit in the scene don't add to the ones earned.
  for (auto* star : uistars) show(star, false);
  for (int i = 0; i < stars && i < static_cast<int>(uistars.size()); ++i) show(uistars[static_cast<std::size_t>(i)], true);
  finishsound();
  switchSound(gameplay_sound, false);
  coinsAddition();
  setText(CompletionScorevalue, textOf(ScorePanelValue));
  if (auto* log = FbAnalytics::f_base.get()) log->LogLevelSuccess(levelName(), totalScore);
  // The result is kept now, whichever button the player presses next.
  if (auto* store = LevelManger::ins.get())
    store->RecordCompletion(stars);
  else
    Log::warning("No level progress store: the result of " + levelName() + " is not recorded");
}

void GameManager::coinsAddition() {
  // With 600 level coins and a starting total of 1500, the total label reads "2100", and both
  // numbers then go to payLevel.
  const int levelCoins = numberIn(levelUpCoins);
  setText(totalScoreUp, std::to_string(CoinWallet::saturatingAdd(totalScore, levelCoins)));
  // Coins and the running total are one payment: both are stored, or neither.
  payLevel(engine(), levelCoins, numberIn(totalScoreUp));
}

// On a completed level the fail window is skipped, so the win on screen is not covered.
void GameManager::Over() {
  if (!isLevelCompleted) {
    isengine = false;
    show(TimerPanel, false);
    // The fail window waits for Restart or Home: nothing under it stays pressable.
    for (GameObject* o : {PauseBtn, canvasVehicleControl, canvasBikeControl, Time_short_panel, Instruction_panel})
      show(o, false);
    stopDriving();
    // Stays stopped until Restart or Home sets it back to 1.
    engine().time().timeScale = 0;
    setText(levelFailScore, "0");
    // A failed level pays nothing, so the total is shown unchanged.
    setText(totalScoreFail, std::to_string(totalScore));
    show(LevelFailWindow, true);
    failsound();
    gameplaysound();
  }
  muteVehicle();
  if (auto* log = FbAnalytics::f_base.get()) log->LogLevelFail(levelName(), totalScore);
}

// The result was recorded at completion: the window's buttons only choose where to go.
void GameManager::Next() { engine().scenes().LoadScene(Next_scene_name); }

void GameManager::Restart() {
  // Awake leaves the volume alone, so it has to be given back before the scene is left or the next
  // level would start silent.
  unmute();
  engine().time().timeScale = 1;
  engine().scenes().LoadScene(Restart_scene_name);
}

void GameManager::Home() {
  unmute();
  engine().time().timeScale = 1;
  engine().scenes().LoadScene(Home_scene_name);
}

// The pause window silences the game and gives back the volume the player had chosen.
void GameManager::unmute() {
  if (!pausedVolume) return;
  engine().audio().volume = *pausedVolume;
  pausedVolume.reset();
}

void GameManager::Resume() {
  show(LevelPausePanel, false);
  unmute();
  engine().time().timeScale = 1;
}

void GameManager::Pause() {
  show(LevelPausePanel, true);
  // Keeps the first value only: a second Pause would otherwise store the 0 set below, and Resume
  // would bring back silence.
  if (!pausedVolume) pausedVolume = engine().audio().volume;
  engine().audio().volume = 0;
  engine().time().timeScale = 0;
}

void GameManager::EngineSwitch() { isengine = !isengine; }
// Refills only the delivery's clock; totaltime keeps its loss, so the stars still reflect the time
// spent.
void GameManager::Respawn() { time = temptime; }

// The clock of the delivery already runs: "Ok" only puts the instruction away.
void GameManager::Ok() { show(Instruction_panel, false); }

// Free switches the clock off and hides its panel, Cofee and Stunt do the opposite, and another
// mode leaves both as they are.
void GameManager::istimeactive() {
  const std::string m = mode();
  if (m == keys::mode::Free) {
    istimeActivate = false;
    show(TimerPanel, false);
  } else if (m == keys::mode::Cofee || m == keys::mode::Stunt) {
    istimeActivate = true;
    show(TimerPanel, true);
  }
}

void GameManager::isfaderpanel(bool val) {
  show(faderpanel, true);
  if (faderanimator) faderanimator->Play(val ? "FadeIn" : "Fadeout", 0);
}

void GameManager::phonecall() { show(StartPhone, true); }

void GameManager::Scores() {
  pickupsound();
  // The label is the counter: "4" becomes "5", and a blank one is read through wholeNumber. stars
  // follows it only until afterofferpanel sets the final rating.
  const int score = wholeNumber(textOf(ScorePanelValue)) + 1;
  setText(ScorePanelValue, std::to_string(score));
  stars = tempCoinCount = score;
}

void GameManager::destroy_phone() {
  if (auto* phone = StartPhone.get()) engine().Destroy(*phone);
  StartPhone.reset();
}

void GameManager::Instruction_panel_on_off(bool ison) { show(StartUpPanel, ison); }

// Lights the first checkpoint without touching no_of_checkpoints, so the arrow's sequence is
// unaffected.
void GameManager::afterinstructions() {
  if (!hasLevel()) return;
  auto& checkpoints = level().Cheeckpoints;
  for (auto& o : checkpoints) show(o, false);
  if (!checkpoints.empty()) show(checkpoints[0], true);
}

void GameManager::lives_checker() { time = temptime; }
void GameManager::gotomenu() { engine().scenes().LoadScene("MainMenu"); }

// Types the briefing one character every 0.1 seconds, so 50 characters take about 5 seconds. The
// text is copied into the routine, which keeps it alive across the waits.
Routine GameManager::Instructions() {
  setText(StartUpPanelVal, "");
  const std::string briefing = hasLevel() ? level().Level_instructions : std::string{};
  // Laid out whole first, so the typed letters never move as the text grows.
  if (StartUpPanelVal) StartUpPanelVal->layoutText = briefing;
  for (char c : briefing) {
    co_await WaitForSeconds{0.1f};
    if (StartUpPanelVal) StartUpPanelVal->text.push_back(c);
  }
}

Routine GameManager::count_down() {
  co_await WaitForSeconds{1};
  co_await WaitForSeconds{1};
  co_await WaitForSeconds{1};
  // Comes 3 seconds in and toggles isengine rather than setting it, so running the countdown twice
  // switches it back.
  Panel_Buttons("Engine");
  co_await WaitForSeconds{1};
  co_await WaitForSeconds{0.1f};
}

}  // namespace ct
