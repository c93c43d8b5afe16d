#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Math.h"

namespace ct {

// The input of one frame, filled by the front end before the frame runs. Keys are named
// in lower case ("escape", "space", "a", "left"); axes by their legacy names
// ("Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel").
class Input {
 public:
  bool GetKeyDown(const std::string& key) const { return down_.count(key) > 0; }
  bool GetKey(const std::string& key) const { return held_.count(key) > 0; }
  bool GetKeyUp(const std::string& key) const { return up_.count(key) > 0; }
  float GetAxis(const std::string& axis) const {
    auto it = axes_.find(axis);
    return it == axes_.end() ? 0.0f : it->second;
  }

  // Pointer in reference-resolution pixels (1280x720, origin at the bottom left).
  Vec2 mousePosition;
  bool pointerDown = false, pointerHeld = false, pointerUp = false;

  // The keys and gamepad buttons the player pressed this frame, by their own names and in
  // order, before any binding turned them into the game's keys: what a screen that rebinds
  // the controls listens to.
  const std::vector<std::string>& typedKeys() const { return typedKeys_; }
  const std::vector<std::string>& typedButtons() const { return typedButtons_; }

  // Front end side.
  void beginFrame() {
    down_.clear();
    up_.clear();
    typedKeys_.clear();
    typedButtons_.clear();
    pointerDown = pointerUp = false;
  }
  // A key the game reads; `typed`: the player pressed that very key (a script's key does).
  void pressKey(const std::string& key, bool typed = true) {
    if (held_.insert(key).second) down_.insert(key);
    if (typed) typedKeys_.push_back(key);
  }
  void typeKey(const std::string& key) { typedKeys_.push_back(key); }
  void typeButton(const std::string& button) { typedButtons_.push_back(button); }
  void releaseKey(const std::string& key) {
    if (held_.erase(key)) up_.insert(key);
  }
  void setAxis(const std::string& axis, float value) { axes_[axis] = value; }

  // The whole state of the keys and axes, for recording a run and playing it back.
  const std::set<std::string>& heldKeys() const { return held_; }
  const std::set<std::string>& downKeys() const { return down_; }
  const std::set<std::string>& upKeys() const { return up_; }
  const std::map<std::string, float>& axes() const { return axes_; }
  void restore(std::set<std::string> held, std::set<std::string> down, std::set<std::string> up,
               std::map<std::string, float> axes) {
    held_ = std::move(held);
    down_ = std::move(down);
    up_ = std::move(up);
    axes_ = std::move(axes);
  }

 private:
  std::set<std::string> down_, held_, up_;
  std::vector<std::string> typedKeys_, typedButtons_;
  std::map<std::string, float> axes_;
};

}  // namespace ct
