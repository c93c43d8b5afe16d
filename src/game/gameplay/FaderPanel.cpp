#include "game/gameplay/FaderPanel.h"

#include "game/gameplay/GameManager.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {

bool FaderPanel::OnAnimationEvent(std::string_view operation) {
  return callOperation(*this, operation, {{"Fader_Panel", &FaderPanel::Fader_Panel}});
}

void FaderPanel::Fader_Panel() {
  gameObject().SetActive(false);
  // The panel is hidden by now, so the call is owned by the level, which stays active.
  Weak<FaderPanel> self(this);
  if (auto* manager = GameManager::Ins.get()) manager->Invoke(2.5f, [self] {
      if (auto* panel = self.get()) panel->phone_call();
    });
}

void FaderPanel::phone_call() {
  if (auto* manager = GameManager::Ins.get()) manager->phonecall();
}

}  // namespace ct
