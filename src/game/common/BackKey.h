#pragma once
#include <string_view>
#include <vector>

#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Weak.h"
#include "runtime/ui/Button.h"

namespace ct {

// Escape as the back key on a menu screen: the first shown window in the list takes it and
// presses its button (the window's close or the screen's Back). A window listed with no
// button, such as one the player must answer, keeps the key from reaching those below.
class BackKey : public Behaviour<BackKey> {
 public:
  struct Choice {
    Weak<GameObject> window;
    Weak<Button> button;
  };
  // Topmost first.
  std::vector<Choice> choices;
  // Of the back keys with a window shown, only those of the highest order take the key: a
  // note drawn over every screen closes first and the screen under it stays where it is.
  int order = 0;

  void add(GameObject& window, Button* button) { choices.push_back({Weak<GameObject>(&window), Weak<Button>(button)}); }
  // The button at PATH under the window; none (the window only holds the key) when it is not there.
  void add(GameObject& window, std::string_view path);
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void Remap(const CloneMap& map) override;

 private:
  const Choice* shown() const;
};

}  // namespace ct
