#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdsSequence.h"
#include "game/ads/adAvailable.h"
#include "game/promo/Icon_CrossPromo.h"
#include "game/promo/Promo_Image.h"
#include "platform/ads/AdSimulator.h"
#include "platform/notifications/LocalNotifications.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/SavedSettings.h"
#include "support/TempDir.h"

namespace ct::test {

// A run with the simulated networks (every format fills, answers in 0.25 s, plays 1 s with
// its close button after 0.5 s) and a mediator that has started.
class AdsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.125f;

  void SetUp() override {
    AdsSequence::resetClassState();
    Promo_Image::ins = nullptr;
    Icon_CrossPromo::ins = nullptr;
    Icon_CrossPromo::current_No = 0;
    engine = std::make_unique<Engine>(EngineOptions{dir.path()});
    AdSimSettings settings;
    for (auto& network : settings.table)
      for (auto& format : network) format = {1.0, 0.25, 1.0};
    settings.closeAfter = 0.5;
    sim = std::make_shared<AdSimulator>(engine->mainLoop(), settings, 7);
    engine->services().set<AdSimulator>(sim);
    notifications = std::make_shared<LocalNotifications>(dir.path());
    engine->services().set<NotificationScheduler>(notifications);
    GameObject& object = engine->CreateObject("AdsSequence");
    ads = &object.AddComponent<AdsSequence>();
    step();
  }
  void TearDown() override {
    engine.reset();
    AdsSequence::resetClassState();
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Step(kStep);
  }
  // Long enough for every load and callback so far to reach the game.
  void settle() { step(6); }

  AdScreen& screen() { return sim->screen(); }
  SavedSettings& settings() { return engine->settings(); }
  // The network on screen ("none" when nothing shows).
  std::string onScreen() {
    const auto* ad = screen().fullScreen();
    return ad ? std::string(networkKey(ad->network)) : "none";
  }
  void closeAd() {
    step(5);
    ASSERT_TRUE(screen().close());
    settle();
  }
  // Every slot given: the demo's test units and made-up identifiers.
  static AdIdSlots allIds() {
    AdIdSlots ids;
    ids[0] = "ca-app-pub-1234567890123456/1234567890";
    ids[1] = "ca-app-pub-1234567890123456/2234567890";
    ids[2] = "ca-app-pub-1234567890123456/3234567890";
    ids[4] = "applovin-key";
    ids[5] = "1234567";
    ids[7] = "111_222";
    ids[8] = "111_333";
    return ids;
  }

  TempDir dir;
  std::unique_ptr<Engine> engine;
  std::shared_ptr<AdSimulator> sim;
  std::shared_ptr<LocalNotifications> notifications;
  AdsSequence* ads = nullptr;
};

}  // namespace ct::test
