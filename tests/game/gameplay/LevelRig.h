/*
 * Builds a whole level scene in code, so that a GameManager can be tested without loading a scene
 * file. The constructor creates the objects through the engine and stores their addresses in `gm`:
 * level records first, then the vehicles, the cameras, the panels, texts and sounds, and last the
 * walker. KitRecorder takes the calls meant for the vehicle kit and keeps what was asked, while
 * Switch fills the slots for vehicle components. Tests then act through `gm`, `vehicle()` and
 * `checker()` and read the outcome from `gm` and `kit`.
 */
#pragma once
#include <string>
#include <vector>

#include "game/gameplay/CollisionChecker.h"
#include "game/gameplay/GameManager.h"
#include "runtime/animation/Animator.h"
#include "game/gameplay/VehicleKit.h"
#include "game/gameplay/boymovement.h"
#include "game/gameplay/idlescript.h"
#include "game/cameras/VehicleCamera1.h"
#include "game/cameras/VehicleCamera2.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Text.h"

namespace ct::test {

// Records what the level asks of the vehicle kit.
class KitRecorder : public VehicleKit {
 public:
  bool inputActive = true, frozen = false, zeroed = false;
  int mutes = 0;

  // Keeps the last request only: a test sees the present state, not how often it changed.
  void setInputActive(Players&, bool active) override { inputActive = active; }
  // Latches: nothing in the recorder sets it back, so a test that expects a second zeroing must
  // clear `zeroed` itself.
  void zeroAcceleration(Players&) override { zeroed = true; }
  void mute(Players&) override { ++mutes; }
  void freeze(Players&, bool f) override { frozen = f; }
  // Zero whatever the physics does, so code that asks the kit for the speed sees a standing
  // vehicle.
  float speedKmh(const Players&) const override { return 0; }
};

// A switch the kit's components are, for the level: only their enabled flag matters.
class Switch : public Behaviour<Switch> {};

// A level scene built in code: every panel, text and sound the controller names, one level
// record per entry of `times` lists (with `checkpoints` checkpoints each) and one bike and one car.
struct LevelRig {
  // Held by reference, so the engine has to outlive the rig.
  Engine& engine;
  GameManager* gm = nullptr;
  // Shared with `gm->kit`: the recorder a test reads is the one the level calls.
  std::shared_ptr<KitRecorder> kit = std::make_shared<KitRecorder>();
  std::vector<GameObject*> stops;  // the "Finish" trigger under each drop point of level 0

  // Names need not be unique, and several objects below share one. Without a parent the object is
  // created at the root.
  GameObject& object(const std::string& name, bool active = true, GameObject* parent = nullptr) {
    GameObject& o = engine.CreateObject(name, parent);
    o.SetActive(active);
    return o;
  }
  Text* text(const std::string& name, const std::string& value = "") {
    auto& t = object(name).AddComponent<Text>();
    t.text = value;
    return &t;
  }
  // Sounds start inactive, so a test can tell that one was started by its object having become
  // active.
  GameObject* sound(const std::string& name) {
    GameObject& o = object(name, false);
    o.AddComponent<AudioSource>().clip = std::make_shared<AudioClip>();
    return &o;
  }

  // The outer size of `times` sets the number of levels, each inner size the number of deliveries:
  // {{60, 40}, {30}} gives level 0 two drop points and level 1 one. An empty inner list gives a
  // level without deliveries.
  LevelRig(Engine& e, const std::vector<std::vector<float>>& times, int checkpoints = 2) : engine(e) {
    // Lives until the constructor returns, so the batch spans every object and component made
    // here.
    Engine::Batch batch(engine);
    GameObject& root = object("GameManager");
    gm = &root.AddComponent<GameManager>();
    gm->kit = kit;
    for (std::size_t l = 0; l < times.size(); ++l) {
      LevelsInfo info;
      info.Level_instructions = "Ride " + std::to_string(l);
      info.Customer_Pizza_info = "Order " + std::to_string(l);
      info.Owner_reply = "Reply " + std::to_string(l);
      info.Level_Object = &object("Level" + std::to_string(l), false);
      info.player_vehicle_startpoint = &object("Start" + std::to_string(l));
      info.player_vehicle_startpoint->transform().localPosition = {5, 0, 5};
      info.Level_timeinSeconds = times[l];
      for (std::size_t d = 0; d < times[l].size(); ++d) {
        GameObject& drop = object("Drop" + std::to_string(d));
        // Stops lie 50 apart along z, the first at 50 and the second at 100, and each customer
        // spot is 4 to the side of its stop. Every level repeats the same positions and names, so
        // tell them apart by the pointers in its record.
        drop.transform().localPosition = {0, 0, 50.0f * static_cast<float>(d + 1)};
        GameObject& finish = object("Finish", true, &drop);
        finish.tag = "Finish";
        // Only level 0 is recorded, so the index in `stops` equals the delivery index of that
        // level.
        if (l == 0) stops.push_back(&finish);
        GameObject& spot = object("Customer" + std::to_string(d));
        spot.transform().localPosition = {4, 0, 50.0f * static_cast<float>(d + 1)};
        GameObject& customer = object("Customer", true, &spot);
        auto& customerAnim = customer.AddComponent<Animator>();
        customerAnim.AddState({"idle"});
        // The "Take" event sits inside the state that follows idle, and "idle" is named again as
        // the state to go back to.
        customerAnim.AddState({"receive", 1, false, 1, "idle", {{0.25f, "Take"}}});
        auto& taker = customer.AddComponent<idlescript>();
        taker.hand = &object("Hand", true, &customer);
        info.player_drop_point.push_back(&drop);
        info.pizza_droppoint.push_back(&spot);
      }
      for (int c = 0; c < checkpoints; ++c) {
        GameObject& cp = object("CheckPoint" + std::to_string(c));
        cp.tag = "CheckPoint";
        // At 10, 20 and so on: the default two come before the first stop at 50, while a fifth
        // checkpoint would land on it.
        cp.transform().localPosition = {0, 0, 10.0f * static_cast<float>(c + 1)};
        info.Cheeckpoints.emplace_back(&cp);
      }
      // The record is copied in, so it has to be complete by now; later changes to `info` would
      // not reach the level.
      gm->Levels.push_back(info);
    }
    // The order fixes the indices: Player[0] is the bike and Player[1] the car. Only the bike gets
    // a rider, and only one of `bikeController` and `carRig` is set for each.
    for (bool bike : {true, false}) {
      Players p;
      p.isbike = bike;
      p.player_vehicle = &object(bike ? "Bike" : "Car", false);
      p.player_vehicle->AddComponent<CollisionChecker>();
      p.Arrow = &object("Arrow", true, p.player_vehicle);
      if (bike) p.player_vehicle_character = &object("Rider", true, p.player_vehicle);
      p.camera_distance = bike ? 4 : 6;
      p.camera_height = bike ? 2 : 3;
      p.camera_angle = bike ? 10 : 15;
      auto& controller = p.player_vehicle->AddComponent<Switch>();
      (bike ? p.bikeController : p.carRig) = &controller;
      // A second Switch on the same object, apart from the controller, so that player and driver
      // control can be enabled independently.
      p.aiDriver = &p.player_vehicle->AddComponent<Switch>();
      gm->Player.push_back(p);
    }
    GameObject& camera = object("Maincamera");
    gm->Maincamera = &camera;
    gm->bikeCamera = &camera.AddComponent<VehicleCamera1>();
    gm->carCamera = &camera.AddComponent<VehicleCamera2>();
    // Both cameras share one object and start disabled, so whichever is enabled later was chosen
    // by the level.
    gm->bikeCamera->setEnabled(false);
    gm->carCamera->setEnabled(false);
    gm->StartCameraPostition = &object("StartCameraPostition");
    gm->StartCameraPostition->transform().localPosition = {1, 2, 3};
    // The panels all carry the name "panel", so a test must reach them through `gm` and not by a
    // search. They start active; the windows that must be closed at the start are switched off
    // below.
    for (GameObject** panel : {&gm->TimerPanel, &gm->LevelCompletionPanel, &gm->LevelFailWindow, &gm->LevelPausePanel,
                               &gm->StartUpPanel, &gm->canvasVehicleControl, &gm->canvasBikeControl, &gm->PauseBtn,
                               &gm->Instruction_panel, &gm->faderpanel, &gm->Time_short_panel, &gm->Techmeter,
                               &gm->Deliveries_Panel})
      *panel = &object("panel");
    gm->LevelCompletionPanel->SetActive(false);
    gm->LevelFailWindow->SetActive(false);
    gm->LevelPausePanel->SetActive(false);
    gm->Time_short_panel->SetActive(false);
    gm->displaySeconds = &text("displaySeconds")->gameObject();
    gm->displayMinutes = &text("displayMinutes")->gameObject();
    gm->ScorePanelValue = &text("ScorePanelValue", "0")->gameObject();
    gm->StartPhone = &object("StartPhone", false);
    gm->StartCharacter = &object("StartCharacter");
    for (int i = 0; i < 3; ++i) gm->uistars.push_back(&object("star"));
    gm->StartUpPanelVal = text("StartUpPanelVal");
    gm->Instruction_panel_val = text("Instruction_panel_val");
    gm->customer_text_val = text("customer_text_val");
    gm->owner_reply_val = text("owner_reply_val");
    gm->deliveries_text_val = text("deliveries_text_val");
    gm->remaining_deliveries = text("remaining_deliveries", "0");
    gm->levelUpCoins = text("levelUpCoins", "0");
    gm->totalScoreUp = text("totalScoreUp", "0");
    gm->CompletionScorevalue = text("CompletionScorevalue");
    gm->levelFailScore = text("levelFailScore");
    gm->totalScoreFail = text("totalScoreFail");
    gm->finish_sound = sound("finish_sound");
    gm->fail_sound = sound("fail_sound");
    gm->gameplay_sound = sound("gameplay_sound");
    // The exception among the sounds: it is already playing when the level starts, so a test can
    // see it being stopped.
    gm->gameplay_sound->SetActive(true);
    gm->pickup_sound = sound("pickup_sound");
    gm->CheckPoint_sound = sound("CheckPoint_sound");
    gm->female_thankyou = sound("female_thankyou");

    // Inactive, because the level works with a clone of the walker and this one is the template.
    GameObject& walker = object("Walker", false);
    walker.transform().localPosition = {1, 0, 0};
    auto& walkerAnim = walker.AddComponent<Animator>();
    walkerAnim.AddState({"walk"});
    walkerAnim.AddState({"handoff", 1, false, 1, "", {{0.5f, "Give"}}});
    walker.AddComponent<boymovement>().speed = 4;
    GameObject& order = object("Pizza", true, &walker);
    order.tag = "Pizza";
    // Points at the walker's own child, the order it carries.
    walker.GetComponent<boymovement>()->piza = &order;
    gm->CutsceneCharacter = &walker;
  }

  Players& vehicle() { return gm->vehicle(); }
  // Follows the currently selected vehicle, so fetch it again after a change of vehicle.
  CollisionChecker& checker() { return *vehicle().player_vehicle->GetComponent<CollisionChecker>(); }
};

}  // namespace ct::test
