#pragma once
#include <memory>
#include <string>

#include "app/cli/Options.h"
#include "app/cli/Session.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"
#include "support/TempDir.h"

namespace ct::bench {

// A run of the game on a data folder of its own, started as the window starts it (`scene`
// first, or the main menu), for a benchmark to open the window on.
struct WindowSession {
  explicit WindowSession(const std::string& scene = {}) {
    ct::cli::Options options;
    options.dataDir = data.path();
    options.scene = scene;
    engine = ct::cli::startSession(options);
  }
  ct::test::TempDir data;
  std::unique_ptr<ct::Engine> engine;
};

// Clicks every active button at `name`, as the window would hand a click to the game;
// whether any took it.
inline bool clickActive(ct::Engine& engine, const char* name) {
  bool clicked = false;
  for (auto* o : engine.FindAll(name))
    if (o->activeInHierarchy())
      if (auto* b = o->GetComponent<ct::Button>()) clicked = b->Click() || clicked;
  return clicked;
}

}  // namespace ct::bench
