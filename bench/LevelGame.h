#pragma once
#include <memory>

#include "content/Scenes.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Button.h"
#include "support/TempDir.h"

namespace ct::bench {

inline constexpr float kFrame = 1.0f / 60;

// The game on a fresh data folder, set for level 12 of "Cofee" on the bike.
struct LevelGame {
  ct::test::TempDir dir;
  std::unique_ptr<ct::Engine> engine;
  LevelGame() {
    engine = std::make_unique<ct::Engine>(ct::EngineOptions{dir.path()});
    ct::registerScenes(*engine);
    engine->settings().SetString("Mode", "Cofee");
    engine->settings().SetInt("CurrentLevel", 12);
  }
  void click(const char* name) {
    for (auto* o : engine->FindAll(name))
      if (o->activeInHierarchy())
        if (auto* b = o->GetComponent<ct::Button>()) b->Click();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(kFrame);
  }
  // Loads "MainScene", answers the call and presses "Start".
  void startRiding() {
    engine->scenes().LoadScene("MainScene");
    frames(240);
    click("Answer");
    frames(60);
    click("Start");
  }
};

}  // namespace ct::bench
