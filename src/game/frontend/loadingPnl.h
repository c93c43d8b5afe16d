#pragma once
#include "runtime/Component.h"

namespace ct {

class GameObject;

// Covers the menu at start and goes away after `loadingtime` seconds, bringing up the
// menu and the garage's controller.
class loadingPnl : public Behaviour<loadingPnl> {
 public:
  GameObject* menupanel = nullptr;
  GameObject* menuscript = nullptr;
  GameObject* Inapscript = nullptr;
  float loadingtime = 2.0f;

  void Start() override;
  void OnDisable() override;
  void Remap(const CloneMap& map) override;
};

// A splash panel that puts the clock back to normal speed and goes after 7 seconds.
class loadingPanel : public Behaviour<loadingPanel> {
 public:
  static constexpr float kShownFor = 7.0f;
  void Start() override;
};

}  // namespace ct
