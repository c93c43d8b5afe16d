#pragma once
#include <string>
#include <string_view>

#include "runtime/Math.h"

namespace ct {

class Button;
class Engine;
class GameObject;
class Image;
class RectTransform;
class Text;

// Small builders for the UI of scenes. Positions are reference pixels (1280x720) from the
// anchor; `anchor` is a fraction of the parent (0.5, 0.5 = centre).
namespace ui {

// A screen's windows (privacy, rate, reward, warnings) sit on a canvas of this order: over
// the small promotion (900) and the banners (950), so their shade dims them too, and under
// the full-screen adverts and promotion (1000 and up).
inline constexpr int kWindowSortingOrder = 980;

// Makes a window (whose parents fill the screen) draw and take touches on the windows' order,
// wherever it sits in its screen's tree.
void onWindowLayer(GameObject& window, int sortingOrder = kWindowSortingOrder);
// A window's frame hides what is under it; only its shade lets the screen show through.
inline Color opaque(Color c) { return {c.r, c.g, c.b, 1}; }

struct Place {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position;
  Vec2 size{100, 100};
};

GameObject& canvas(Engine& engine, std::string name, int sortingOrder = 0);
GameObject& rect(Engine& engine, GameObject& parent, std::string name, const Place& place);
// Stretches over the whole parent.
GameObject& fill(Engine& engine, GameObject& parent, std::string name);
Image& image(Engine& engine, GameObject& parent, std::string name, const Place& place, Color color,
             std::string_view sprite = {});
Text& text(Engine& engine, GameObject& parent, std::string name, const Place& place, std::string_view content,
           int fontSize = 28, Color color = {0.1f, 0.1f, 0.1f, 1});
// A picture with a button and a centred label child named "Text".
Button& button(Engine& engine, GameObject& parent, std::string name, const Place& place, std::string_view label,
               Color color = {0.95f, 0.75f, 0.2f, 1});

}  // namespace ui
}  // namespace ct
