/*
 * Gathers SDL events between beginFrame and endFrame and passes them to the engine's Input as
 * keys, pointer state and axes. beginFrame reloads the bindings, lets go of keys whose release was
 * put off and marks where the pointer starts; handle then updates what is held, event by event;
 * endFrame works out the axes from the state the events left. Keyboard and pad are tracked apart,
 * in held_ and padHeld_, under their own names, and go through the bindings when used. Pointer
 * positions depend on the sizes last given to setWindow.
 */
#include "app/desktop/InputMapper.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "runtime/Engine.h"
#include "runtime/Input.h"
#include "runtime/render/UiPointer.h"

namespace ct::desktop {
namespace {
// SDL's range is -32768 to 32767, so the lowest value would fall just below -1 without the clamp.
// Past the dead zone the value is not rescaled: raw 4915 gives 0, while 4916 gives about 0.15.
float padAxis(Sint16 raw) {
  const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
  return std::fabs(v) < InputMapper::kStickDeadZone ? 0.0f : v;
}
}  // namespace

InputMapper::~InputMapper() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
}

std::string InputMapper::keyName(int sdlKeycode) {
  std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
  // tolower is undefined for negative char values, which the bytes of a non-ASCII key name can be,
  // hence the cast.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

void InputMapper::setWindow(const Viewport& viewport, int windowWidth, int windowHeight, int drawableWidth,
                            int drawableHeight) {
  viewport_ = viewport;
  // Events come in window units but the viewport works in drawable pixels: a window 1280 wide with
  // a drawable 2560 wide gives 2. A zero size falls back to 1 instead of dividing by zero.
  ratioX_ = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
  ratioY_ = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
  drawableHeight_ = drawableHeight;
}

Vec2 InputMapper::toReference(float x, float y) const {
  return viewport_.toReference(x * ratioX_, y * ratioY_, drawableHeight_);
}

void InputMapper::beginFrame(Engine& engine) {
  bindings_ = KeyBindings::load(engine.settings());
  engine.input().beginFrame();
  for (const std::string& name : lateUps_) {
    // The name leaves held_ first, so that heldFor tells whether another key still holds the same
    // game key down.
    held_.erase(name);
    if (auto game = gameKey(name); game && !heldFor(*game)) engine.input().releaseKey(*game);
  }
  lateUps_.clear();
  downNow_.clear();
  frameStart_ = pointer_;
  moved_ = false;
  wheel_ = 0;
}

// A bound key gives its action's game key, or nothing when the action has none and works through
// the axes alone. An unbound key named like some action's game key also gives nothing; otherwise
// it would still act after the player had moved that action elsewhere.
std::optional<std::string> InputMapper::gameKey(const std::string& name) const {
  if (auto action = bindings_.actionOfKey(name)) {
    const char* game = info(*action).gameKey;
    return game ? std::optional<std::string>(game) : std::nullopt;
  }
  for (const auto& a : actionTable())
    if (a.gameKey && name == a.gameKey) return std::nullopt;
  return name;
}

bool InputMapper::heldFor(const std::string& game) const {
  for (const std::string& name : held_)
    if (auto other = gameKey(name); other && *other == game) return true;
  return false;
}

float InputMapper::padAction(Action action) const {
  auto it = padHeld_.find(bindings_.pad(action));
  return it == padHeld_.end() ? 0.0f : it->second;
}

// A button or trigger going to `value`: typed when it goes down, and a keyed action's key
// pressed or let go with it.
// `button` is a copy: a caller may pass a key of padHeld_ itself, which the erase frees.
void InputMapper::padPress(Engine& engine, std::string button, float value) {
  // Only crossing 0.5 counts as a press or release: a trigger going 0.3, 0.6, 0.7 is typed and
  // pressed once, at 0.6. Smaller values are stored all the same, since padAction feeds them to
  // the axes.
  const bool was = padHeld_.count(button) && padHeld_[button] >= 0.5f;
  if (value > 0) padHeld_[button] = value;
  else padHeld_.erase(button);
  const bool is = value >= 0.5f;
  if (is == was) return;
  if (is) engine.input().typeButton(button);
  const auto action = bindings_.actionOfPad(button);
  const char* game = action ? info(*action).gameKey : nullptr;
  if (!game) return;
  if (is) engine.input().pressKey(game, false);
  else if (!heldFor(game)) engine.input().releaseKey(game);
}

void InputMapper::handle(const SDL_Event& event, Engine& engine, UiPointer& pointer) {
  Input& input = engine.input();
  switch (event.type) {
    case SDL_KEYDOWN:
      if (!event.key.repeat) {
        const std::string name = keyName(event.key.keysym.sym);
        input.typeKey(name);
        held_.insert(name);
        downNow_.insert(name);
        if (auto game = gameKey(name)) input.pressKey(*game, false);
      }
      break;
    case SDL_KEYUP: {
      const std::string name = keyName(event.key.keysym.sym);
      // A tap that went down and up before the frame ran is held for that frame and let go
      // in the next, so the game sees it held at least once.
      if (downNow_.count(name)) {
        lateUps_.insert(name);
        break;
      }
      held_.erase(name);
      if (auto game = gameKey(name); game && !heldFor(*game)) input.releaseKey(*game);
      break;
    }
    case SDL_MOUSEMOTION:
      pointer_ = toReference(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      // The first motion has no earlier position to compare with, so the frame starts here and the
      // mouse axes do not jump from the origin.
      if (!havePointer_) frameStart_ = pointer_;
      havePointer_ = moved_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) {
        pointer_ = toReference(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        havePointer_ = true;
        input.mousePosition = pointer_;
        input.pointerDown = input.pointerHeld = true;
        pointer.press(engine, pointer_);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      // After releaseAll has cancelled the pointer, pointerHeld is false and the late button
      // release does not reach the UI.
      if (event.button.button == SDL_BUTTON_LEFT && input.pointerHeld) {
        pointer_ = toReference(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        input.mousePosition = pointer_;
        input.pointerHeld = false;
        input.pointerUp = true;
        pointer.release(engine, pointer_);
      }
      break;
    case SDL_MOUSEWHEEL:
      wheel_ += event.wheel.preciseY * kWheelPerNotch;
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is a device index in this event but an instance id in the removal event, so the
      // pad is stored under its instance id.
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Sticks and buttons are kept without noting which pad set them, so removing one open pad
      // resets the input of all.
      if (auto it = pads_.find(event.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        pads_.erase(it);
      }
      // A pad pulled out lets go of everything it held.
      stickX_ = stickY_ = 0;
      while (!padHeld_.empty()) padPress(engine, padHeld_.begin()->first, 0);
      break;
    case SDL_CONTROLLERAXISMOTION:
      switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: stickX_ = padAxis(event.caxis.value); break;
        // SDL's stick y grows downwards; negated, pushing the stick up drives forward.
        case SDL_CONTROLLER_AXIS_LEFTY: stickY_ = -padAxis(event.caxis.value); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: padPress(engine, "lefttrigger", std::max(0.0f, padAxis(event.caxis.value))); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: padPress(engine, "righttrigger", std::max(0.0f, padAxis(event.caxis.value))); break;
        default: break;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const char* button = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button)))
        padPress(engine, button, event.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f);
      break;
    default: break;
  }
}

void InputMapper::endFrame(Engine& engine, UiPointer& pointer, float seconds) {
  Input& input = engine.input();
  if (moved_) pointer.move(engine, pointer_);
  input.mousePosition = pointer_;
  // A key tapped within this frame is still in held_, so it counts as a full 1 here.
  auto keyed = [&](Action action) {
    for (const std::string& name : held_)
      if (bindings_.actionOfKey(name) == action) return 1.0f;
    return 0.0f;
  };
  auto pad = [&](Action plus, Action minus) { return padAction(plus) - padAction(minus); };
  auto unit = [](float v) { return std::clamp(v, -1.0f, 1.0f); };
  const float keysX = horizontalKeys_.update(keyed(Action::Right) - keyed(Action::Left), seconds);
  const float keysY = verticalKeys_.update(keyed(Action::Accelerate) - keyed(Action::Reverse), seconds);
  // Ramped keys, stick and bound pad buttons add up before the clamp: keys at 0.8 and the stick at
  // 0.5 give 1, not 1.3.
  input.setAxis("Horizontal", unit(keysX + stickX_ + pad(Action::Right, Action::Left)));
  input.setAxis("Vertical", unit(keysY + stickY_ + pad(Action::Accelerate, Action::Reverse)));
  input.setAxis("Brake", padAction(Action::Brake));
  input.setAxis("Mouse X", (pointer_.x - frameStart_.x) * kMouseAxisPerPixel);
  input.setAxis("Mouse Y", (pointer_.y - frameStart_.y) * kMouseAxisPerPixel);
  input.setAxis("Mouse ScrollWheel", wheel_);
}

void InputMapper::releaseAll(Engine& engine, UiPointer& pointer) {
  Input& input = engine.input();
  for (const std::string& key : held_)
    if (auto game = gameKey(key)) input.releaseKey(*game);
  held_.clear();
  lateUps_.clear();
  downNow_.clear();
  if (input.pointerHeld) {
    input.pointerHeld = false;
    input.pointerUp = true;
    // Cancelled, not released, so that losing the focus does not pass for the player letting go
    // over a button.
    pointer.cancel();
  }
}

}  // namespace ct::desktop
