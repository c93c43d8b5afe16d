/*
 * Builds UI trees by stacking small steps: rect makes the object and applies its Place, image and
 * text add their component to a rect, and button starts from an image. Placement therefore has one
 * source, and a change to rect reaches the other builders that take a Place. Callers get
 * references to set up further; the objects themselves are made by the engine.
 */
#include "content/UiKit.h"

#include <memory>

#include "content/Sprites.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

namespace ct::ui {

GameObject& canvas(Engine& engine, std::string name, int sortingOrder) {
  GameObject& root = engine.CreateObject(std::move(name));
  root.layer = 5;
  root.AddComponent<Canvas>().sortingOrder = sortingOrder;
  auto& r = root.AddComponent<RectTransform>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  return root;
}

// Adds a new Canvas on every call, so call it once per window.
void onWindowLayer(GameObject& window, int sortingOrder) {
  auto& own = window.AddComponent<Canvas>();
  own.overrideSorting = true;
  own.sortingOrder = sortingOrder;
}

GameObject& rect(Engine& engine, GameObject& parent, std::string name, const Place& place) {
  GameObject& object = engine.CreateObject(std::move(name), &parent);
  object.layer = 5;
  auto& r = object.AddComponent<RectTransform>();
  // With both anchors on one point the parent's size drops out, and sizeDelta is the object's own
  // size.
  r.anchorMin = r.anchorMax = place.anchor;
  r.anchoredPosition = place.position;
  r.sizeDelta = place.size;
  return object;
}

GameObject& fill(Engine& engine, GameObject& parent, std::string name) {
  GameObject& object = rect(engine, parent, std::move(name), {});
  auto* r = object.GetComponent<RectTransform>();
  // Replaces the default Place from rect. With the anchors at the parent's corners, sizeDelta is
  // added to the parent's size, so the default 100 would leave it 100 pixels too wide and too
  // high.
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  r->sizeDelta = {0, 0};
  return object;
}

Image& image(Engine& engine, GameObject& parent, std::string name, const Place& place, Color color,
             std::string_view sprite) {
  GameObject& object = rect(engine, parent, std::move(name), place);
  auto& img = object.AddComponent<Image>();
  img.color = color;
  if (!sprite.empty()) img.sprite = sprites::named(sprite);
  return img;
}

Text& text(Engine& engine, GameObject& parent, std::string name, const Place& place, std::string_view content,
           int fontSize, Color color) {
  GameObject& object = rect(engine, parent, std::move(name), place);
  auto& t = object.AddComponent<Text>();
  t.text = std::string(content);
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

Button& button(Engine& engine, GameObject& parent, std::string name, const Place& place, std::string_view label,
               Color color) {
  Image& img = image(engine, parent, std::move(name), place, color, "button");
  auto& b = img.gameObject().AddComponent<Button>();
  // The label's box is as large as the button, so the text centres on it. An empty label makes no
  // "Text" child, so code that looks it up must allow for none.
  if (!label.empty()) text(engine, img.gameObject(), "Text", {{0.5f, 0.5f}, {0, 0}, place.size}, label, 26);
  return b;
}

}  // namespace ct::ui
