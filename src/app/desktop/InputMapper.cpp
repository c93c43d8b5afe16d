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
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

void InputMapper::setWindow(const Viewport& viewport, int windowWidth, int windowHeight, int drawableWidth,
                            int drawableHeight) {
  viewport_ = viewport;
  ratioX_ = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
  ratioY_ = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
  drawableHeight_ = drawableHeight;
}

Vec2 InputMapper::toReference(float x, float y) const {
  return viewport_.toReference(x * ratioX_, y * ratioY_, drawableHeight_);
}

void InputMapper::beginFrame(Engine& engine) {
  engine.input().beginFrame();
  for (const std::string& name : lateUps_) {
    held_.erase(name);
    engine.input().releaseKey(name);
  }
  lateUps_.clear();
  frameStart_ = pointer_;
  moved_ = false;
  wheel_ = 0;
}

void InputMapper::handle(const SDL_Event& event, Engine& engine, UiPointer& pointer) {
  Input& input = engine.input();
  switch (event.type) {
    case SDL_KEYDOWN:
      if (!event.key.repeat) {
        const std::string name = keyName(event.key.keysym.sym);
        held_.insert(name);
        input.pressKey(name);
      }
      break;
    case SDL_KEYUP: {
      const std::string name = keyName(event.key.keysym.sym);
      // A tap that went down and up before the frame ran is held for that frame and let go
      // in the next, so the game sees it held at least once.
      if (input.GetKeyDown(name)) {
        lateUps_.insert(name);
        break;
      }
      held_.erase(name);
      input.releaseKey(name);
      break;
    }
    case SDL_MOUSEMOTION:
      pointer_ = toReference(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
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
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(event.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        pads_.erase(it);
      }
      stickX_ = stickY_ = leftTrigger_ = rightTrigger_ = padBrake_ = 0;  // a pad pulled out lets go
      break;
    case SDL_CONTROLLERAXISMOTION:
      switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: stickX_ = padAxis(event.caxis.value); break;
        case SDL_CONTROLLER_AXIS_LEFTY: stickY_ = -padAxis(event.caxis.value); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: leftTrigger_ = std::max(0.0f, padAxis(event.caxis.value)); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: rightTrigger_ = std::max(0.0f, padAxis(event.caxis.value)); break;
        default: break;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B) padBrake_ = event.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f;
      break;
    default: break;
  }
}

void InputMapper::endFrame(Engine& engine, UiPointer& pointer, float seconds) {
  Input& input = engine.input();
  if (moved_) pointer.move(engine, pointer_);
  input.mousePosition = pointer_;
  auto held = [&](const char* a, const char* b) { return held_.count(a) || held_.count(b) ? 1.0f : 0.0f; };
  auto unit = [](float v) { return std::clamp(v, -1.0f, 1.0f); };
  const float keysX = horizontalKeys_.update(held("right", "d") - held("left", "a"), seconds);
  const float keysY = verticalKeys_.update(held("up", "w") - held("down", "s"), seconds);
  input.setAxis("Horizontal", unit(keysX + stickX_));
  input.setAxis("Vertical", unit(keysY + stickY_ + rightTrigger_ - leftTrigger_));
  input.setAxis("Brake", padBrake_);
  input.setAxis("Mouse X", (pointer_.x - frameStart_.x) * kMouseAxisPerPixel);
  input.setAxis("Mouse Y", (pointer_.y - frameStart_.y) * kMouseAxisPerPixel);
  input.setAxis("Mouse ScrollWheel", wheel_);
}

void InputMapper::releaseAll(Engine& engine, UiPointer& pointer) {
  Input& input = engine.input();
  for (const std::string& key : held_) input.releaseKey(key);
  held_.clear();
  lateUps_.clear();
  if (input.pointerHeld) {
    input.pointerHeld = false;
    input.pointerUp = true;
    pointer.cancel();
  }
}

}  // namespace ct::desktop
