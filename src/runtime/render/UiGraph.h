#pragma once
#include <vector>

#include "runtime/ui/RectTransform.h"

namespace ct {

class Button;
class Engine;
class GameObject;
class Image;
class ScrollRect;
class Slider;
class Text;

using UiRect = RectTransform::Rect;

// One UI object as it is shown: where it sits on screen (scroll views applied), the part
// of the screen it may show in, and what it carries.
struct UiElement {
  GameObject* object = nullptr;
  UiRect rect;
  UiRect clip;
  const Image* image = nullptr;  // set only when enabled
  const Text* text = nullptr;    // set only when enabled
  Button* button = nullptr;
  Slider* slider = nullptr;
  ScrollRect* scroll = nullptr;  // set on the content object a scroll view moves
  UiRect viewport;               // and then the rect it slides in
  int canvasOrder = 0;
  std::size_t subtreeEnd = 0;  // one past the last element drawn under this one

  bool visibleAt(Vec2 p) const { return rect.contains(p) && clip.contains(p); }
};

// Every UI object that is shown, in drawing order: canvases by sorting order (scene order
// among equals), then depth first in child order. Objects not active in the scene, and
// everything under them, are left out; so is what a scroll view clips away entirely.
std::vector<UiElement> collectUi(const Engine& engine);

UiRect intersect(const UiRect& a, const UiRect& b);

// Horizontal offset of a scroll view's content: the normalised position (held to 0..1) of
// the part of the content wider than its viewport, the content's parent.
float scrollOffset(const ScrollRect& scroll, const UiRect& content, const UiRect& viewport);

}  // namespace ct
