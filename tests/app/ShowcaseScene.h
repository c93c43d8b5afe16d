#pragma once
#include "runtime/Math.h"

namespace ct {
class Button;
class Engine;
class GameObject;
class Image;
class ScrollRect;
class Slider;
}  // namespace ct

namespace ct::test {

// A small scene of known shapes and widgets, placed at known reference pixels.
struct Showcase {
  static constexpr Vec2 kBarOrigin{140, 620};  // bottom left of the bar, 400 x 30
  static constexpr float kBarWidth = 400, kBarHeight = 30;
  static constexpr float kBarFill = 0.6f;
  static constexpr Color kBarColor{0.95f, 0.45f, 0.1f, 1};
  static constexpr Color kBarBack{0.15f, 0.15f, 0.2f, 1};
  static constexpr Vec2 kPlay{200, 120};    // centres, buttons 240 x 80
  static constexpr Vec2 kLocked{520, 120};
  static constexpr Vec2 kHidden{860, 120};
  static constexpr Color kLockedColor{0.2f, 0.6f, 0.9f, 1};
  static constexpr Color kHiddenColor{1, 0, 1, 1};
  static constexpr Color kFooter{0.1f, 0.1f, 0.12f, 1};  // the strip under the buttons
  static constexpr Vec2 kRadialCentre{700, 635};          // 60 x 60, three quarters filled
  static constexpr Vec2 kViewport{640, 300};              // centre of the scroll view, 600 x 90

  Button* play = nullptr;
  Button* locked = nullptr;
  GameObject* hidden = nullptr;
  Image* bar = nullptr;
  Slider* slider = nullptr;
  ScrollRect* scroll = nullptr;
  GameObject* content = nullptr;
};

// Builds it in the running engine and steps one frame so that layouts are in place.
Showcase buildShowcase(Engine& engine);

}  // namespace ct::test
