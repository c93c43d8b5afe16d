#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/Weak.h"

namespace ct {

class CloneMap;

// A click event with two kinds of listeners, as a scene wires them: listeners bound by
// the scene (a target component and a call on it; a copied button calls the copy of its
// target) and listeners added at run time, removable by the id they were given.
class ButtonClickedEvent {
 public:
  using Call = std::function<void(Component&)>;
  using Listener = std::function<void()>;

  ButtonClickedEvent() = default;
  // A copied button keeps what the scene bound, not what was added at run time: those
  // closures belong to the original. The copy's bound calls are copies of their own.
  ButtonClickedEvent(const ButtonClickedEvent& other) { copyBound(other); }
  ButtonClickedEvent& operator=(const ButtonClickedEvent& other) {
    if (this != &other) copyBound(other);
    runtime_.clear();
    return *this;
  }

  void AddPersistent(Component& target, Call call) {
    persistent_.push_back({Weak<Component>(&target), std::make_shared<Call>(std::move(call))});
  }
  int AddListener(Listener listener) {
    runtime_.push_back({++nextId_, std::make_shared<Listener>(std::move(listener))});
    return nextId_;
  }
  void RemoveListener(int id);
  void RemoveAllListeners() { runtime_.clear(); }
  void Invoke();
  void Remap(const CloneMap& map);
  std::size_t persistentCount() const { return persistent_.size(); }

 private:
  // Listeners are shared with a click in progress, so each keeps its own state from click to
  // click and one removed during a click lives until the click is over.
  struct Bound {
    Weak<Component> target;  // a target destroyed since the scene bound it is skipped
    std::shared_ptr<Call> call;
  };
  void copyBound(const ButtonClickedEvent& other);

  std::vector<Bound> persistent_;
  std::vector<std::pair<int, std::shared_ptr<Listener>>> runtime_;
  int nextId_ = 0;
};

class Button : public Behaviour<Button> {
 public:
  struct Colors {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.9f, 0.9f, 0.9f, 1};
    Color pressed{0.75f, 0.75f, 0.75f, 1};
    Color disabled{0.6f, 0.6f, 0.6f, 0.6f};
  };

  bool interactable = true;
  Colors colors;
  ButtonClickedEvent onClick;

  // A press released on the button: listeners run only when it is clickable and active.
  bool Click();
  void Remap(const CloneMap& map) override { onClick.Remap(map); }
};

}  // namespace ct
