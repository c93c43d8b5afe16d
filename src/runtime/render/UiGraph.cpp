/*
 * Flattens the UI hierarchy into one list of elements in drawing order. A first walk finds the
 * canvases to draw and the object each scroll view moves; the canvases are then sorted, and a
 * second walk goes down each of them, carrying scroll shift and clip from parent to child. The
 * first walk must be complete before the second starts, which looks up scroll views by their
 * content object and passes over nested canvases that have their own turn.
 */
#include "runtime/render/UiGraph.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

constexpr UiRect kScreen{0, 0, RectTransform::kReferenceWidth, RectTransform::kReferenceHeight};

struct Walk {
  std::vector<std::pair<const Canvas*, GameObject*>> canvases;
  std::unordered_map<const GameObject*, ScrollRect*> scrolls;
  std::unordered_set<const GameObject*> nested;  // canvases inside canvases that sort on their own

  // Goes into inactive objects too, but lists only canvases that are active and enabled.
  void scan(const std::vector<GameObject*>& level, bool insideCanvas) {
    for (GameObject* object : level) {
      if (object->destroyed()) continue;
      bool canvasHere = insideCanvas;
      for (const auto& c : object->components()) {
        if (c->destroyed()) continue;
        if (auto* scroll = dynamic_cast<ScrollRect*>(c.get()))
          if (GameObject* content = scroll->content.get()) scrolls.emplace(content, scroll);
        if (auto* canvas = dynamic_cast<const Canvas*>(c.get()); canvas && (!insideCanvas || canvas->overrideSorting)) {
          if (object->activeInHierarchy() && canvas->enabled()) {
            canvases.emplace_back(canvas, object);
            if (insideCanvas) nested.insert(object);
          }
          // Set even when this canvas is switched off, so that a canvas below it without
          // overrideSorting is not taken for the start of a drawing of its own.
          canvasHere = true;
        }
      }
      scan(object->transform().children(), canvasHere);
    }
  }
};

struct Collector {
  const Walk& walk;
  std::vector<UiElement>& out;
  int canvasOrder = 0;

  // Adds an element for the object if it has a RectTransform, then goes on to its children. An
  // object without one adds nothing itself but hands its parent's rect, shift and clip on.
  void visit(GameObject& object, Vec2 shift, const UiRect& clip, const UiRect& parentRect, bool canvasRoot = false) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    if (!canvasRoot && walk.nested.count(&object)) return;  // drawn in its own order
    auto* rectTransform = object.GetComponent<RectTransform>();
    UiRect ownClip = clip;
    UiRect rect = parentRect;
    ScrollRect* scroll = nullptr;
    UiRect viewport;
    if (rectTransform) {
      rect = rectTransform->screenRect();
      if (auto it = walk.scrolls.find(&object); it != walk.scrolls.end()) {
        scroll = it->second;
        viewport = parentRect;
        const UiRect here{rect.x + shift.x, rect.y + shift.y, rect.width, rect.height};
        // Content 900 wide in a viewport 300 wide, at position 0.5, shifts by -300, and the
        // children visited below move with it.
        shift.x += scrollOffset(*scroll, here, viewport);
        ownClip = intersect(clip, viewport);
        // The children would inherit this empty clip, so the whole content is left out at once.
        if (ownClip.width <= 0 || ownClip.height <= 0) return;
      }
      rect.x += shift.x;
      rect.y += shift.y;
    }
    const std::size_t index = out.size();
    if (rectTransform) {
      UiElement element;
      element.object = &object;
      element.rect = rect;
      element.clip = ownClip;
      // A scroll view switched off keeps its content where it is, but nothing drags it.
      element.scroll = scroll && scroll->isActiveAndEnabled() ? scroll : nullptr;
      element.viewport = viewport;
      element.canvasOrder = canvasOrder;
      for (const auto& c : object.components()) {
        if (c->destroyed()) continue;
        Component* raw = c.get();
        if (auto* image = dynamic_cast<const Image*>(raw)) {
          if (image->enabled() && !element.image) element.image = image;
        } else if (auto* text = dynamic_cast<const Text*>(raw)) {
          if (text->enabled() && !element.text) element.text = text;
        } else if (auto* button = dynamic_cast<Button*>(raw)) {
          if (!element.button) element.button = button;
        } else if (auto* slider = dynamic_cast<Slider*>(raw)) {
          if (!element.slider) element.slider = slider;
        }
      }
      out.push_back(element);
    }
    for (GameObject* child : object.transform().children()) visit(*child, shift, ownClip, rect);
    // Goes through the index, as adding the children may have moved the elements in memory. An
    // element at 4 with three more under it gets 8.
    if (rectTransform) out[index].subtreeEnd = out.size();
  }
};

}  // namespace

// Rects that do not overlap give a size of zero, not a negative one: 0 to 100 against 150 to 200
// gives x 150 and width 0.
UiRect intersect(const UiRect& a, const UiRect& b) {
  const float left = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
  const float right = std::min(a.x + a.width, b.x + b.width), top = std::min(a.y + a.height, b.y + b.height);
  return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

float scrollOffset(const ScrollRect& scroll, const UiRect& content, const UiRect& viewport) {
  if (!scroll.horizontal) return 0.0f;
  const float position = std::clamp(scroll.horizontalNormalizedPosition, 0.0f, 1.0f);
  return -position * std::max(0.0f, content.width - viewport.width);
}

std::vector<UiElement> collectUi(const Engine& engine) {
  Walk walk;
  walk.scan(engine.roots(), false);
  // Stable, so canvases of equal order stay as the scan met them, an outer one before those nested
  // in it.
  std::stable_sort(walk.canvases.begin(), walk.canvases.end(),
                   [](const auto& a, const auto& b) { return a.first->sortingOrder < b.first->sortingOrder; });
  std::vector<UiElement> out;
  Collector collector{walk, out};
  for (auto& [canvas, object] : walk.canvases) {
    collector.canvasOrder = canvas->sortingOrder;
    collector.visit(*object, {0, 0}, kScreen, kScreen, true);
  }
  return out;
}

}  // namespace ct
