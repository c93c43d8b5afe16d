#pragma once
#include <vector>

#include "runtime/Math.h"
#include "runtime/Weak.h"
#include "runtime/render/UiGraph.h"

namespace ct {

class Button;
class Engine;
class ScrollRect;
class Slider;

// The pointer (the mouse, or one finger) over the UI, in reference pixels. A press that
// begins on a button clicks it when it is released over that same button, unless the press
// turned into a drag of a scroll view first. A press on a slider sets its value and drags it.
class UiPointer {
 public:
  // How far a press may wander before it becomes a drag of the scroll view under it.
  static constexpr float kDragThreshold = 10.0f;

  void press(const Engine& engine, Vec2 point);
  void move(const Engine& engine, Vec2 point);
  // True when the release clicked a button (its listeners have run).
  bool release(const Engine& engine, Vec2 point);
  // Lets go without clicking or dragging any further (the window lost the pointer).
  void cancel();
  // The UI as the last drawn frame shows it, to hit instead of collecting the graph anew for
  // each press and move; null collects it. A click lets go of it, as its listeners may have
  // changed the UI. The graph must outlive its use.
  void useGraph(const std::vector<UiElement>* graph) { shared_ = graph; }

  Vec2 position() const { return position_; }
  bool held() const { return held_; }
  bool dragging() const { return dragging_; }
  // For the buttons' looks: under the pointer, and pressed and still under it.
  Button* hovered() const { return hovered_.get(); }
  Button* pressed() const { return pressedInside_ ? pressed_.get() : nullptr; }

 private:
  const std::vector<UiElement>& elements(const Engine& engine);
  void dragSlider(const Engine& engine, Vec2 point);
  void dragScroll(const Engine& engine, float dx);

  Vec2 position_, start_;
  bool held_ = false, dragging_ = false, pressedInside_ = false;
  Weak<Button> pressed_, hovered_;
  Weak<Slider> slider_;
  Weak<ScrollRect> scroll_;
  const std::vector<UiElement>* shared_ = nullptr;
  std::vector<UiElement> own_;
};

}  // namespace ct
