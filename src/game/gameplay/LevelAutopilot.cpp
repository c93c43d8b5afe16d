#include "game/gameplay/LevelAutopilot.h"

#include "game/gameplay/GameManager.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"

namespace ct {
namespace {

bool shown(const GameObject* o) { return o && o->activeInHierarchy(); }

// The "Ok" button of the panel, clicked as a player would.
bool pressOk(GameObject& panel) {
  if (auto* ok = panel.transform().Find("Ok")) {
    if (auto* button = ok->gameObject().GetComponent<Button>()) return button->Click();
  }
  return false;
}

}  // namespace

LevelAutopilot::Outcome LevelAutopilot::step() {
  GameManager* gm = GameManager::Ins.get();
  if (!gm) {
    pilot_.release();
    return Outcome::NoLevel;
  }
  if (shown(gm->LevelCompletionPanel)) {
    pilot_.release();
    return Outcome::Completed;
  }
  if (shown(gm->LevelFailWindow)) {
    pilot_.release();
    return Outcome::Failed;
  }
  if (shown(gm->Instruction_panel)) {
    pilot_.release();
    pressOk(*gm->Instruction_panel);
    return Outcome::Playing;
  }
  // Before "Start", stopped at a customer or in the cut-scene the touch controls are hidden:
  // hands off the controls then.
  if (!shown(gm->canvasBikeControl) && !shown(gm->canvasVehicleControl)) {
    pilot_.release();
    return Outcome::Playing;
  }
  if (!haveTarget_ || !(gm->arrowtarget == target_)) {
    target_ = gm->arrowtarget;
    haveTarget_ = true;
    ++targets_;
  }
  pilot_.drive(target_);
  return Outcome::Playing;
}

}  // namespace ct
