#include "runtime/render/UiGraph.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/render/RenderIndex.h"
#include "runtime/render/SceneOrder.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

constexpr UiRect kScreen{0, 0, RectTransform::kReferenceWidth, RectTransform::kReferenceHeight};

// The canvases to draw: enabled, active, and not inside another canvas (whose tree they
// belong to, drawn or not) unless they override the sorting, in sorting order and scene
// order among equals; and the scroll views, by the content each one moves.
struct Walk {
  std::vector<std::pair<const Canvas*, GameObject*>> canvases;
  std::unordered_map<const GameObject*, ScrollRect*> scrolls;
  std::unordered_set<const GameObject*> nested;  // canvases inside canvases that sort on their own

  static bool underDestroyed(const GameObject& object) {
    for (const Transform* p = object.transform().parent(); p; p = p->parent())
      if (p->owner->destroyed()) return true;
    return false;
  }
  static bool insideAnotherCanvas(const GameObject& object) {
    for (const Transform* p = object.transform().parent(); p; p = p->parent())
      if (p->owner->GetComponent<Canvas>()) return true;
    return false;
  }

  explicit Walk(const Engine& engine) {
    std::vector<std::pair<std::vector<std::size_t>, std::pair<const Canvas*, GameObject*>>> found;
    for (Canvas* canvas : RenderIndex::of(engine).canvases()) {
      GameObject& object = canvas->gameObject();
      if (canvas->destroyed() || object.destroyed() || !object.activeInHierarchy() || !canvas->enabled()) continue;
      if (underDestroyed(object)) continue;
      const bool inside = insideAnotherCanvas(object);
      if (inside && !canvas->overrideSorting) continue;
      if (std::any_of(found.begin(), found.end(), [&](const auto& f) { return f.second.second == &object; })) continue;
      found.push_back({sceneOrderKey(engine, object), {canvas, &object}});
      if (inside) nested.insert(&object);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, entry] : found) canvases.push_back(entry);
    // In scene order, so that of two views moving one content the first wins.
    std::vector<std::pair<std::vector<std::size_t>, ScrollRect*>> views;
    for (ScrollRect* scroll : RenderIndex::of(engine).scrolls())
      if (!scroll->destroyed() && !scroll->gameObject().destroyed() && scroll->content.get())
        views.push_back({sceneOrderKey(engine, scroll->gameObject()), scroll});
    std::sort(views.begin(), views.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, scroll] : views) scrolls.emplace(scroll->content.get(), scroll);
  }
};

struct Collector {
  const Walk& walk;
  std::vector<UiElement>& out;
  int canvasOrder = 0;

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
        shift.x += scrollOffset(*scroll, here, viewport);
        ownClip = intersect(clip, viewport);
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
    if (rectTransform) out[index].subtreeEnd = out.size();
  }
};

}  // namespace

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
  Walk walk(engine);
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
