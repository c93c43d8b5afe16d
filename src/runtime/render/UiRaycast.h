#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "runtime/render/UiGraph.h"

namespace ct {

class Engine;

// What a press at one point of the screen reaches.
struct UiHit {
  std::optional<std::size_t> target;  // the topmost element that catches the pointer
  Button* button = nullptr;           // the button that element belongs to, if any
  Slider* slider = nullptr;           // or the slider
  std::optional<std::size_t> scroll;  // the scroll content a drag from here would move
};

// Pictures with `raycastTarget` and sliders catch the pointer, where they are shown and not
// clipped away; the last drawn wins. Texts never do. The catching element belongs to the
// nearest button or slider at or above it. A drag moves the innermost scroll view whose
// viewport holds the point, unless something drawn above the view caught the pointer.
UiHit raycastUi(const std::vector<UiElement>& elements, Vec2 point);

// The button a press at `point` (reference pixels) would click, clickable or not.
Button* buttonAt(const Engine& engine, Vec2 point);

}  // namespace ct
