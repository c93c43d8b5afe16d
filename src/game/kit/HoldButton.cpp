/*
 * Keeps a list of the switched-on buttons, which OnEnable and OnDisable maintain, and works out on
 * request whether one is pressed.
 */
#include "game/kit/HoldButton.h"

#include <algorithm>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/RectTransform.h"

namespace ct {
namespace {
std::vector<HoldButton*>& registry() {
  static std::vector<HoldButton*> buttons;
  return buttons;
}
}  // namespace

const std::vector<HoldButton*>& HoldButton::active() { return registry(); }

void HoldButton::OnEnable() { registry().push_back(this); }
void HoldButton::OnDisable() { std::erase(registry(), this); }

// A script's hold counts wherever the pointer is; without a RectTransform it is the only way to
// hold the button.
bool HoldButton::held() const {
  if (scriptHeld) return true;
  const Input& input = engine().input();
  if (!input.pointerHeld) return false;
  auto* rect = gameObject().GetComponent<RectTransform>();
  return rect && rect->screenRect().contains(input.mousePosition);
}

}  // namespace ct
