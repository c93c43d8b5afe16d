#pragma once
#include <set>
#include <string>

#include "app/desktop/Viewport.h"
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
// and drives the UI.
class InputMapper {
 public:
  static constexpr float kMouseAxisPerPixel = 0.1f;
  static constexpr float kWheelPerNotch = 0.1f;

  // Where the game's picture sits in the window, and the window's size in event units.
  void setWindow(const Viewport& viewport, int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

  void beginFrame(Engine& engine);
  void handle(const SDL_Event& event, Engine& engine, UiPointer& pointer);
  void endFrame(Engine& engine, UiPointer& pointer);
  // Lets go of every key and the pointer, as when the window loses focus.
  void releaseAll(Engine& engine, UiPointer& pointer);

  static std::string keyName(int sdlKeycode);

 private:
  Vec2 toReference(float x, float y) const;

  Viewport viewport_;
  float ratioX_ = 1, ratioY_ = 1;
  int drawableHeight_ = 720;
  Vec2 pointer_, frameStart_;
  bool moved_ = false, havePointer_ = false;
  float wheel_ = 0;
  std::set<std::string> held_;
};

}  // namespace ct::desktop
