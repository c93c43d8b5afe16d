/*
 * Turns press, move and release points into button clicks, slider values and scroll positions. A
 * press looks up what lies under it and remembers that; later moves act on it until a release or
 * cancel clears it. A held slider takes the moves before a scroll view does, and a scroll drag
 * gives up the button press.
 */
#include "runtime/render/UiPointer.h"

#include <algorithm>
#include <cmath>

#include "runtime/render/UiRaycast.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Slider.h"

namespace ct {

// Without a shared graph each call collects anew into `own_`, overwriting what an earlier call
// returned.
const std::vector<UiElement>& UiPointer::elements(const Engine& engine) {
  if (shared_) return *shared_;
  own_ = collectUi(engine);
  return own_;
}

void UiPointer::press(const Engine& engine, Vec2 point) {
  const auto& graph = elements(engine);
  const UiHit hit = raycastUi(graph, point);
  position_ = start_ = point;
  held_ = true;
  dragging_ = false;
  pressed_ = hit.button;
  pressedInside_ = hit.button != nullptr;
  hovered_ = hit.button;
  slider_ = hit.slider;
  scroll_ = hit.scroll ? graph[*hit.scroll].scroll : nullptr;
  // Comes last, because it may collect again and overwrite the elements `graph` refers to.
  if (hit.slider) dragSlider(engine, point);
}

void UiPointer::move(const Engine& engine, Vec2 point) {
  const Vec2 previous = position_;
  position_ = point;
  if (!held_) {
    hovered_ = raycastUi(elements(engine), point).button;
    return;
  }
  if (slider_) {
    dragSlider(engine, point);
    return;
  }
  if (scroll_ && !dragging_ && std::hypot(point.x - start_.x, point.y - start_.y) > kDragThreshold) {
    dragging_ = true;
    pressed_.reset();
    pressedInside_ = false;
    // Covers the whole way from the press, so that the distance spent reaching the threshold is
    // not lost.
    dragScroll(engine, point.x - start_.x);
    return;
  }
  if (dragging_) {
    dragScroll(engine, point.x - previous.x);
    return;
  }
  if (Button* button = pressed_.get()) pressedInside_ = raycastUi(elements(engine), point).button == button;
}

bool UiPointer::release(const Engine& engine, Vec2 point) {
  // Applies the final point first, so a release off the button, or one that starts a scroll drag,
  // does not click.
  move(engine, point);
  Button* button = pressed();
  held_ = dragging_ = pressedInside_ = false;
  pressed_.reset();
  slider_.reset();
  scroll_.reset();
  const bool clicked = button && button->Click();
  if (clicked) shared_ = nullptr;
  hovered_ = raycastUi(elements(engine), point).button;
  return clicked;
}

void UiPointer::cancel() {
  held_ = dragging_ = pressedInside_ = false;
  pressed_.reset();
  hovered_.reset();
  slider_.reset();
  scroll_.reset();
}

void UiPointer::dragSlider(const Engine& engine, Vec2 point) {
  Slider* slider = slider_.get();
  if (!slider || !slider->interactable) return;
  for (const UiElement& e : elements(engine))
    if (e.slider == slider && e.rect.width > 0) {
      // With the rect at x 100 and 200 wide, a point at 150 gives 0.25, which is 2.5 on a slider
      // from 0 to 10.
      const float t = std::clamp((point.x - e.rect.x) / e.rect.width, 0.0f, 1.0f);
      slider->setValue(slider->minValue + t * (slider->maxValue - slider->minValue));
      return;
    }
}

void UiPointer::dragScroll(const Engine& engine, float dx) {
  ScrollRect* scroll = scroll_.get();
  if (!scroll || !scroll->horizontal || !scroll->isActiveAndEnabled()) return;
  for (const UiElement& e : elements(engine))
    if (e.scroll == scroll) {
      const float range = e.rect.width - e.viewport.width;
      if (range <= 0) return;
      const float position = std::clamp(scroll->horizontalNormalizedPosition, 0.0f, 1.0f);
      // With content 600 wider than its viewport, a drag of -60 adds 0.1, which shifts the content
      // by -60 as well, in step with the pointer.
      scroll->horizontalNormalizedPosition = std::clamp(position - dx / range, 0.0f, 1.0f);
      return;
    }
}

}  // namespace ct
