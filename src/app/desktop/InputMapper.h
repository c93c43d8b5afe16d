#pragma once
#include <map>
#include <set>
#include <string>

#include "app/desktop/Viewport.h"
#include "runtime/KeyAxis.h"
#include "runtime/Math.h"

union SDL_Event;

namespace ct {
class Engine;
class UiPointer;
}  // namespace ct

namespace ct::desktop {

// Turns SDL's events into the frame's input: keys by lower-case name ("escape", "a",
// "left shift"), the axes "Horizontal" and "Vertical" (arrows and WASD), "Mouse X" and
// "Mouse Y" (pointer movement since the last frame, a tenth per reference pixel), and
// "Mouse ScrollWheel" (a tenth per notch); the left mouse button is the pointer, one finger,
// and drives the UI. The keys' axes ramp (see KeyAxis): a tap nudges, a hold steers fully.
// A gamepad (SDL game controller, plugged in at any time) adds its left stick to "Horizontal"
// and "Vertical" as it stands, its right trigger to "Vertical" and its left trigger takes
// from it, and its B button is the "Brake" axis.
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

  Viewport viewport_;
  float ratioX_ = 1, ratioY_ = 1;
  int drawableHeight_ = 720;
  Vec2 pointer_, frameStart_;
  bool moved_ = false, havePointer_ = false;
  float wheel_ = 0;
  std::set<std::string> held_;
  std::set<std::string> lateUps_;  // keys released in the frame they went down
  // Open game controllers by joystick instance id, and their sticks and triggers (-1..1).
  std::map<int, void*> pads_;
  float stickX_ = 0, stickY_ = 0, leftTrigger_ = 0, rightTrigger_ = 0, padBrake_ = 0;
  KeyAxis horizontalKeys_{kKeySensitivity, kKeyGravity}, verticalKeys_{kKeySensitivity, kKeyGravity};
};

}  // namespace ct::desktop
