/*
 * Builds a small parking level in code, so that tests can drive the windows, the payment and the
 * bike rules without loading a scene. A test calls build(), which stores the level and bike
 * settings and wires the objects to each other, then usually begin(), which dismisses the intro.
 * From there it advances time with frames(), or calls the windows and rules directly, and reads
 * the result from the wallet, the texts and which objects are active. The wallet,
 * inAppPurchase::next and Popwindows::gameEnd are reached statically, so they are set to known
 * values first.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/GameController.h"
#include "game/gameplay/GamePlay.h"
#include "game/gameplay/Popwindows.h"
#include "game/kit/BikeController.h"
#include "game/progress/CoinWallet.h"
#include "game/shop/inAppPurchase.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Collision.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "support/EngineFixture.h"

namespace ct::test {

// A parking level in miniature: two bikes on a floor, the windows, 28 spots along x (spot i
// at x = 10 i, tagged "male" when even, "female" when odd; spot 27 untagged), start poses.
class ParkingRig : public EngineFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void SetUp() override {
    EngineFixture::SetUp();
    inAppPurchase::next = 0;
    Popwindows::gameEnd = false;
  }

  // The settings and the balance are written before the first object is created, so components
  // find them whenever they first look. The vectors are emptied because a test may call this again
  // after start(), when the old pointers no longer belong to the scene.
  void build(int level, const std::string& bike = "Motorbike1") {
    auto& s = engine().settings();
    s.SetInt("CurrentLevel", level);
    s.SetString("PlayerCar", bike);
    CoinWallet::current().setBalance("currency", 0);
    spots.clear();
    poses.clear();
    bikes.clear();
    Engine::Batch batch(engine());
    GameObject& floor = engine().CreateObject("Floor");
    floor.transform().localPosition = {0, -0.5f, 0};
    // One metre thick and centred at -0.5, so its top lies at y = 0, the height the spots and
    // start poses count from.
    floor.AddComponent<BoxCollider>().size = {1000, 1, 1000};

    GameObject& level_ = engine().CreateObject("Level");
    for (int i = 0; i < 28; ++i) {
      GameObject& spot = engine().CreateObject("Parking" + std::to_string(i), &level_);
      spot.tag = i == 27 ? "Untagged" : (i % 2 == 0 ? "male" : "female");
      spot.transform().localPosition = {10.0f * i, 0, 50};
      GameObject& trigger = engine().CreateObject("Trigger", &spot);
      trigger.tag = "Parking";
      auto& box = trigger.AddComponent<BoxCollider>();
      box.isTrigger = true;
      box.size = {4, 3, 4};
      // Half of the height of 3, so the trigger stands on the floor and reaches up to y = 3
      // instead of sinking halfway into it.
      box.center = {0, 1.5f, 0};
      // Spots start switched off, and their trigger children with them, so no parking can register
      // until something activates a spot.
      spot.SetActive(false);
      spots.push_back(&spot);
      GameObject& pose = engine().CreateObject("Start" + std::to_string(i), &level_);
      // 0.6 is half the height of a bike's 1.2 box, so a bike set here rests on the floor.
      pose.transform().localPosition = {10.0f * i, 0.6f, 0};
      poses.push_back(&pose);
    }

    GameObject& ui = engine().CreateObject("Canvas");
    auto part = [&](const char* name) { return &engine().CreateObject(name, &ui); };
    health = &part("Health")->AddComponent<Image>();
    // Deliberately not full: a test that finds 1 after the first frame knows that the windows
    // filled it.
    health->fillAmount = 0.3f;
    GameObject* sounds = part("sounds");
    sounds->SetActive(false);
    GameObject* park = part("ParkImage");
    GameObject* black = part("blackCanvas");
    black->SetActive(false);
    GameObject* runner = part("runner");
    runner->SetActive(false);

    GameObject& windowsObject = engine().CreateObject("Popwindows");
    windows = &windowsObject.AddComponent<Popwindows>();
    windows->sfx = &windowsObject.AddComponent<AudioSource>();
    windows->Sound_Win = clip("win");
    windows->Sound_Fail = clip("fail");
    windows->okCanvas = part("okCanvas");
    windows->okCanvasText = &windows->okCanvas->AddComponent<Text>();
    windows->success = part("success");
    windows->fail = part("fail");
    windows->pause = part("pause");
    windows->NativepNL = part("NativepNL");
    windows->pausebtn = &part("Pause")->AddComponent<Button>();
    windows->Health = health;
    windows->Cash = &part("Cash")->AddComponent<Text>();
    windows->failScore = &part("failScore")->AddComponent<Text>();
    windows->PauseScore = &part("PauseScore")->AddComponent<Text>();
    windows->totalScore = &part("totalScore")->AddComponent<Text>();
    windows->levelScore = &part("levelScore")->AddComponent<Text>();
    windows->timer = &part("timer")->AddComponent<Text>();

    GameObject& gameplayObject = engine().CreateObject("GamePlay");
    gameplay = &gameplayObject.AddComponent<GamePlay>();
    gameplay->SFXsource = &gameplayObject.AddComponent<AudioSource>();
    gameplay->maleTU = clip("male");
    gameplay->fmTU = clip("female");

    // The bikes come last because their rules take the spots, poses and canvas parts made above.
    // Each is added to bikes, windows->players and gameplay->bikes in the same order, so index 0
    // means Motorbike1 and index 1 Motorbike2 in the three lists.
    for (const char* name : {"Motorbike1", "Motorbike2"}) {
      GameObject& b = engine().CreateObject(name);
      b.tag = "Player";
      auto& body = b.AddComponent<Rigidbody>();
      body.mass = 150;
      b.AddComponent<BoxCollider>().size = {0.8f, 1.2f, 2};
      b.AddComponent<BikeController>();
      auto& rules = b.AddComponent<GameController>();
      rules.sounds = sounds;
      rules.damage = health;
      rules.ParkImage = park;
      rules.parkings = spots;
      rules.locations = poses;
      rules.runner = runner;
      rules.blackCanvas = black;
      bikes.push_back(&b);
      windows->players.push_back(&b);
      gameplay->bikes.push_back(&b);
    }
  }

  static std::shared_ptr<const AudioClip> clip(const char* name) {
    return std::make_shared<AudioClip>(AudioClip{name, 22050, std::vector<float>(100, 0.1f)});
  }
  void frames(int n) { step(n, kFrame); }
  // The frame must come first: it is what fills in the count-down and shows the intro, and
  // OkCanvas() then dismisses that intro and lets time run.
  void begin() {
    frames(1);
    windows->OkCanvas();
  }
  // The rules of Motorbike1, whichever bike build() was told to choose.
  GameController& rules() { return *bikes[0]->GetComponent<GameController>(); }
  GameObject& other(const std::string& tag) {
    GameObject& o = engine().CreateObject(tag + "Thing");
    o.tag = tag;
    return o;
  }
  // Hands the collision straight to the rules with only the other object filled in; no physics
  // contact takes place, so the outcome depends on the tag alone.
  void hit(const std::string& tag) {
    Collision c;
    c.gameObject = &other(tag);
    rules().OnCollisionEnter(c);
  }
  int cash() { return CoinWallet::current().balance("currency"); }
  bool shown(GameObject* o) const { return o->activeInHierarchy(); }

  // Borrowed pointers: the engine owns the objects, so they hold only until the next start(), and
  // build() must fill them again.
  std::vector<GameObject*> spots, poses, bikes;
  Image* health = nullptr;
  Popwindows* windows = nullptr;
  GamePlay* gameplay = nullptr;
};

}  // namespace ct::test
