#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/desktop/Viewport.h"
#include "game/frontend/KeyBindings.h"
#include "runtime/KeyAxis.h"
#include "runtime/Math.h"

union SDL_Event;

namespace ct {
class Engine;
class UiPointer;
}  // namespace ct

namespace ct::desktop {

// Turns SDL's events into the frame's input through the player's bindings (KeyBindings,
// read from the saved settings each frame): a key bound to an action drives it (the axes
// "Vertical" and "Horizontal", or the game's own key for it: "space", "escape", "c"); one of
// those three names that the player moved elsewhere means nothing; any other key goes to the
// game by its lower-case name ("return", "tab", "p"). "Mouse X" and "Mouse Y" are the
// pointer's movement since the last frame (a tenth per reference pixel), "Mouse ScrollWheel"
// a tenth per notch; the left mouse button is the pointer, one finger, and drives the UI. The
// keys' axes ramp (see KeyAxis): a tap nudges, a hold steers fully. A gamepad (SDL game
// controller, plugged in at any time) steers and drives with its left stick as it stands, and
// its buttons and triggers drive the actions bound to them (the brake also as the "Brake"
// axis). Every key and button pressed is also typed, by its own name, for rebinding.
class InputMapper {
 public:
  static constexpr float kMouseAxisPerPixel = 0.1f;
  static constexpr float kWheelPerNotch = 0.1f;

  // Where the game's picture sits in the window, and the window's size in event units.
  void setWindow(const Viewport& viewport, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

  void beginFrame(Engine& engine);
  void handle(const SDL_Event& event, Engine& engine, UiPointer& pointer);
  // `seconds`: the length of the frame the input is for, which the keys' axes ramp over.
  void endFrame(Engine& engine, UiPointer& pointer, float seconds);
  // Lets go of every key and the pointer, as when the window loses focus.
  void releaseAll(Engine& engine, UiPointer& pointer);

  static std::string keyName(int sdlKeycode);
  static constexpr float kStickDeadZone = 0.15f;
  // The keys' ramp, in units a second: at 35 km/h a 0.15 s tap turns the scooter about 6
  // degrees (a lane change), a second's hold about 80 (a corner); at once it was 24 and 83.
  static constexpr float kKeySensitivity = 2.0f;
  static constexpr float kKeyGravity = 3.0f;
  ~InputMapper();

 private:
  Vec2 toReference(float x, float y) const;
  // What the game reads for a key the player pressed: its action's key, the key itself, or nothing.
  std::optional<std::string> gameKey(const std::string& name) const;
  bool heldFor(const std::string& gameKey) const;
  float padAction(Action action) const;
  void padPress(Engine& engine, std::string button, float value);

  Viewport viewport_;
  float ratioX_ = 1, ratioY_ = 1;
  int drawableHeight_ = 720;
  Vec2 pointer_, frameStart_;
  bool moved_ = false, havePointer_ = false;
  float wheel_ = 0;
  KeyBindings bindings_ = KeyBindings::defaults();
  std::set<std::string> held_;     // keys the player holds, by their own names
  std::set<std::string> downNow_;  // keys that went down this frame
  std::set<std::string> lateUps_;  // keys released in the frame they went down
  // Open game controllers by joystick instance id, and their sticks and triggers (-1..1).
  std::map<int, void*> pads_;
  float stickX_ = 0, stickY_ = 0;
  std::map<std::string, float> padHeld_;  // buttons and triggers held, by name, 0..1
  KeyAxis horizontalKeys_{kKeySensitivity, kKeyGravity}, verticalKeys_{kKeySensitivity, kKeyGravity};
};

}  // namespace ct::desktop
