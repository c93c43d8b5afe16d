#include "app/desktop/InputMapper.h"

#include <SDL2/SDL.h>

#include <cctype>

#include "runtime/Engine.h"
#include "runtime/Input.h"
#include "runtime/render/UiPointer.h"

namespace ct::desktop {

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
    default: break;
  }
}

void InputMapper::endFrame(Engine& engine, UiPointer& pointer) {
  Input& input = engine.input();
  if (moved_) pointer.move(engine, pointer_);
  input.mousePosition = pointer_;
  auto held = [&](const char* a, const char* b) { return held_.count(a) || held_.count(b) ? 1.0f : 0.0f; };
  input.setAxis("Horizontal", held("right", "d") - held("left", "a"));
  input.setAxis("Vertical", held("up", "w") - held("down", "s"));
  input.setAxis("Mouse X", (pointer_.x - frameStart_.x) * kMouseAxisPerPixel);
  input.setAxis("Mouse Y", (pointer_.y - frameStart_.y) * kMouseAxisPerPixel);
  input.setAxis("Mouse ScrollWheel", wheel_);
}

void InputMapper::releaseAll(Engine& engine, UiPointer& pointer) {
  Input& input = engine.input();
  for (const std::string& key : held_) input.releaseKey(key);
  held_.clear();
  if (input.pointerHeld) {
    input.pointerHeld = false;
    input.pointerUp = true;
    pointer.cancel();
  }
}

}  // namespace ct::desktop
