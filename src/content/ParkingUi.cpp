/*
 * Builds the parking levels' HUD, their intro, success, fail and pause windows, the shade shown
 * before a result, and the mini-map. build() stores what Popwindows drives in its fields, binds
 * each button to one of its methods, and returns as Screens the objects that it does not hand to
 * Popwindows. miniMap() is separate and draws on a canvas passed to it, so build() has to run
 * first if the two are to share one. The keyboard shortcuts are attached once the windows exist.
 */
#include "content/ParkingUi.h"

#include <string>

#include "content/Bind.h"
#include "content/TownData.h"
#include "content/UiKit.h"
#include "content/UiPalette.h"
#include "game/gameplay/LevelKeys.h"
#include "game/gameplay/Popwindows.h"
#include "game/minimap/MiniMap.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

namespace ct::parkingui {
namespace {

using ui::bikePalette::kCash;
const Color kPanel{0.08f, 0.12f, 0.22f, 0.94f};
const Color kHud{0, 0, 0, 0.5f};
const Color kGold{1.0f, 0.82f, 0.2f, 1};
const Color kGreen{0.3f, 0.8f, 0.4f, 1};
const Color kRed{0.92f, 0.32f, 0.3f, 1};
const Color kBlue{0.3f, 0.6f, 0.95f, 1};
const Color kShade{0.03f, 0.05f, 0.1f, 0.55f};

// The returned root is the full-screen shade itself, so switching it off hides the frame, band and
// title with it. It comes back active; this helper does not hide it.
GameObject& window(Engine& engine, GameObject& canvas, const std::string& name, const std::string& title, Color accent,
                   Vec2 size = {640, 420}) {
  GameObject& shade = ui::fill(engine, canvas, name);
  ui::onWindowLayer(shade);
  shade.AddComponent<Image>().color = kShade;
  ui::image(engine, shade, "Frame", {{0.5f, 0.5f}, {0, 0}, size}, ui::opaque(kPanel), "button");
  // In a 420 high window the band is centred at 210 - 48 = 162 and is 72 high, which leaves 12
  // above it and 20 at each side.
  ui::image(engine, shade, "Band", {{0.5f, 0.5f}, {0, size.y / 2 - 48}, {size.x - 40, 72}}, accent, "button");
  auto& t = ui::text(engine, shade, "Title", {{0.5f, 0.5f}, {0, size.y / 2 - 48}, {size.x - 60, 64}}, title, 44, ui::kWhite);
  t.bold = true;
  return shade;
}

// The name identifies the object and the label is what the player reads, so the buttons named
// restart can say Again, Retry and Restart. call is bound to the Popwindows given here as w.
template <class F>
Button& action(Engine& engine, GameObject& parent, Popwindows& w, const std::string& name, const std::string& label,
               Vec2 at, Color color, F call) {
  Button& b = ui::button(engine, parent, name, {{0.5f, 0.5f}, at, {180, 70}}, label, color);
  ui::onClick(b, w, call);
  return b;
}

// Lays out caption, icon and amount around a point: with x at 0 the caption ends at 0, the icon
// spans 12 to 58 and the amount starts at 65. Only the amount is returned, for the caller to store
// in a field of Popwindows.
Text& cashLine(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, const std::string& caption) {
  ui::text(engine, parent, name + "Caption", {{0.5f, 0.5f}, {at.x - 100, at.y}, {200, 50}}, caption, 28, {0.8f, 0.86f, 1, 1})
      .alignment = TextAnchor::MiddleRight;
  ui::image(engine, parent, name + "Cash", {{0.5f, 0.5f}, {at.x + 35, at.y}, {46, 46}}, kCash, "cash");
  Text& value = ui::text(engine, parent, name, {{0.5f, 0.5f}, {at.x + 140, at.y}, {150, 50}}, "0", 36, kGold);
  value.alignment = TextAnchor::MiddleLeft;
  value.bold = true;
  return value;
}

}  // namespace

Screens build(Engine& engine, Popwindows& w) {
  GameObject& canvas = ui::canvas(engine, "Canvas", 10);

  // HUD: count-down in the middle, cash on the left, health under it, pause on the right.
  Image& clock = ui::image(engine, canvas, "TimerPanel", {{0.5f, 1}, {0, -48}, {200, 72}}, kHud, "button");
  ui::text(engine, clock.gameObject(), "Caption", {{0.5f, 0.5f}, {-52, 0}, {80, 40}}, "TIME", 20, {0.8f, 0.86f, 1, 1});
  w.timer = &ui::text(engine, clock.gameObject(), "timer", {{0.5f, 0.5f}, {30, 0}, {110, 60}}, "0", 44, ui::kWhite);
  w.timer->bold = true;
  Image& cash = ui::image(engine, canvas, "CashPanel", {{0, 1}, {140, -48}, {240, 72}}, kHud, "button");
  ui::image(engine, cash.gameObject(), "CashIcon", {{0, 0.5f}, {38, 0}, {52, 52}}, kCash, "cash");
  ui::text(engine, cash.gameObject(), "Caption", {{0, 0.5f}, {100, 0}, {60, 40}}, "CASH", 18, {0.8f, 0.86f, 1, 1});
  w.Cash = &ui::text(engine, cash.gameObject(), "Cash", {{1, 0.5f}, {-60, 0}, {100, 56}}, "0", 36, kGold);
  w.Cash->alignment = TextAnchor::MiddleRight;
  w.Cash->bold = true;
  Image& healthBack = ui::image(engine, canvas, "HealthBar", {{0, 1}, {140, -112}, {240, 30}}, kHud, "button");
  Image& health = ui::image(engine, healthBack.gameObject(), "Health", {{0.5f, 0.5f}, {0, 0}, {228, 20}}, {0.35f, 0.9f, 0.4f, 1});
  // Filled horizontally, so the bar can shrink by its fill amount without changing size. It is 228
  // by 20 on a back of 240 by 30, which leaves a rim of 6 and 5.
  health.type = Image::Type::Filled;
  health.fillMethod = Image::FillMethod::Horizontal;
  w.Health = &health;
  ui::text(engine, healthBack.gameObject(), "Caption", {{0.5f, 0.5f}, {0, 0}, {220, 26}}, "HEALTH", 18, ui::kWhite);
  Button& pause = ui::button(engine, canvas, "Pause", {{1, 1}, {-60, -48}, {80, 72}}, "II", {0.95f, 0.95f, 1, 1});
  ui::onClick(pause, w, [](Popwindows& p) { p.Pause(); });
  w.pausebtn = &pause;

  Image& hint = ui::image(engine, canvas, "ParkImage", {{0.5f, 1}, {0, -118}, {560, 44}}, {0.1f, 0.45f, 0.9f, 0.75f}, "button");
  ui::text(engine, hint.gameObject(), "Text", {{0.5f, 0.5f}, {0, 0}, {540, 40}}, "Ride to the glowing P and stop inside it", 24, ui::kWhite);

  GameObject& runner = ui::rect(engine, canvas, "runner", {{0.5f, 1}, {0, -170}, {400, 40}});
  ui::text(engine, runner, "Text", {{0.5f, 0.5f}, {0, 0}, {400, 40}}, "Next stop on the map!", 26, kGold);
  // Starts hidden; the caller receives it in Screens and can show it from there.
  runner.SetActive(false);

  // The advert panel that comes up with every window.
  Image& native = ui::image(engine, canvas, "NativepNL", {{0.5f, 0}, {0, 46}, {620, 76}}, {0.96f, 0.96f, 0.9f, 0.95f}, "button");
  ui::text(engine, native.gameObject(), "Ad", {{0, 0.5f}, {44, 0}, {60, 30}}, "AD", 20, {0.5f, 0.5f, 0.5f, 1});
  ui::text(engine, native.gameObject(), "Text", {{0.5f, 0.5f}, {20, 0}, {520, 60}}, "Courier Town Racing: ride the highway!", 24,
           {0.15f, 0.2f, 0.3f, 1});
  w.NativepNL = &native.gameObject();

  GameObject& intro = window(engine, canvas, "okCanvas", "Bike delivery", kBlue, {700, 400});
  w.okCanvasText = &ui::text(engine, intro, "okCanvasText", {{0.5f, 0.5f}, {0, 20}, {600, 160}}, "", 30, ui::kWhite);
  Button& go = action(engine, intro, w, "OkCanvas", "Let's go", {0, -120}, kGreen, [](Popwindows& p) { p.OkCanvas(); });
  w.okCanvas = &intro;

  GameObject& success = window(engine, canvas, "success", "Delivered!", kGreen);
  ui::text(engine, success, "Stars", {{0.5f, 0.5f}, {0, 85}, {500, 50}}, "Parked right on the spot", 28, ui::kWhite);
  w.levelScore = &cashLine(engine, success, "levelScore", {0, 20}, "Cash");
  w.totalScore = &cashLine(engine, success, "totalScore", {0, -30}, "Balance");
  action(engine, success, w, "menu", "Menu", {-200, -140}, kBlue, [](Popwindows& p) { p.menu(); });
  action(engine, success, w, "restart", "Again", {0, -140}, kGold, [](Popwindows& p) { p.restart(); });
  Button& next = action(engine, success, w, "next", "Next", {200, -140}, kGreen, [](Popwindows& p) { p.next(); });
  w.success = &success;

  GameObject& fail = window(engine, canvas, "fail", "Level failed", kRed);
  ui::text(engine, fail, "Why", {{0.5f, 0.5f}, {0, 80}, {560, 50}}, "The cargo did not arrive", 28, ui::kWhite);
  w.failScore = &cashLine(engine, fail, "failScore", {0, 10}, "Balance");
  action(engine, fail, w, "menu", "Menu", {-110, -130}, kBlue, [](Popwindows& p) { p.menu(); });
  // Kept in a variable because Enter on this window retries rather than going to the menu.
  Button& retry = action(engine, fail, w, "restart", "Retry", {110, -130}, kGold, [](Popwindows& p) { p.restart(); });
  w.fail = &fail;

  GameObject& pausing = window(engine, canvas, "pause", "Paused", kBlue);
  w.PauseScore = &cashLine(engine, pausing, "PauseScore", {0, 40}, "Balance");
  action(engine, pausing, w, "back", "Home", {-200, -120}, kBlue, [](Popwindows& p) { p.back(); });
  action(engine, pausing, w, "restart", "Restart", {0, -120}, kGold, [](Popwindows& p) { p.restart(); });
  Button& resume = action(engine, pausing, w, "resume", "Resume", {200, -120}, kGreen, [](Popwindows& p) { p.resume(); });
  w.pause = &pausing;

  // From the keyboard: Enter answers the window that is up, Escape or P pauses and resumes.
  auto& keys = canvas.AddComponent<LevelKeys>();
  // Each window is paired with its forward choice: Let's go, Next, Retry and Resume. The Weak
  // handles refer to the windows and buttons without owning them.
  keys.enter = {{Weak<GameObject>(&intro), Weak<Button>(&go)},
                {Weak<GameObject>(&success), Weak<Button>(&next)},
                {Weak<GameObject>(&fail), Weak<Button>(&retry)},
                {Weak<GameObject>(&pausing), Weak<Button>(&resume)}};
  keys.pause = &pause;
  keys.resume = &resume;

  // Above everything, so the cut to black covers the windows too.
  // A light shade with "Parked!", never a black frame, for the moment before the result.
  GameObject& black = ui::canvas(engine, "blackCanvas", ui::kWindowSortingOrder + 5);
  ui::image(engine, black, "Black", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, {0, 0, 0, 0.25f});
  ui::text(engine, black, "Parked", {{0.5f, 0.5f}, {0, 0}, {800, 120}}, "Parked!", 72, {1, 0.85f, 0.2f, 1}).bold = true;
  black.SetActive(false);
  // Screens is filled by position from four pointers to GameObject, so the order here must follow
  // its fields; a swap would still compile.
  return {&canvas, &hint.gameObject(), &runner, &black};
}

MiniMap& miniMap(Engine& engine, GameObject& canvas, const assets::TownConfig& town) {
  const float side = 230;
  // Hung from the top right corner, the frame spans 94 to 336 below the edge, 10 clear of the
  // pause button, and shows a rim of 6 around the ground.
  Image& frame = ui::image(engine, canvas, "MiniMapFrame", {{1, 1}, {-140, -215}, {side + 12, side + 12}}, {0.05f, 0.07f, 0.12f, 0.85f}, "button");
  Image& ground = ui::image(engine, frame.gameObject(), "MiniMap", {{0.5f, 0.5f}, {0, 0}, {side, side}}, {0.36f, 0.5f, 0.33f, 1});
  auto& map = ground.gameObject().AddComponent<MiniMap>();
  // One road's width is added so that the outermost streets lie wholly inside the map. With an
  // extent of 90 and a road of 10 the half is 100, the scale is 230 / 200 = 1.15, and the last
  // street is drawn at 103.5 of 115.
  map.worldHalfExtent = town.extent + town.road;
  const float scale = side / (2 * map.worldHalfExtent);
  // In a large town a road could shrink to a hairline, so 2 is the least width drawn.
  const float road = std::max(town.road * scale, 2.0f);
  int n = 0;
  // v steps across the town from edge to edge, and each value draws one street in each direction.
  // The extra 0.01 keeps the last street when repeated float additions overshoot a little. An
  // extent of 90 and a spacing of 60 give -90, -30, 30 and 90; the spacing must be above 0 or the
  // loop would not end.
  for (float v = -town.extent; v <= town.extent + 0.01f; v += town.spacing, ++n) {
    ui::image(engine, ground.gameObject(), "StreetX" + std::to_string(n), {{0.5f, 0.5f}, {0, v * scale}, {side, road}},
              {0.22f, 0.23f, 0.26f, 1});
    ui::image(engine, ground.gameObject(), "StreetZ" + std::to_string(n), {{0.5f, 0.5f}, {v * scale, 0}, {road, side}},
              {0.22f, 0.23f, 0.26f, 1});
  }
  // A pattern handed to the map as markerTemplate, hidden so that it does not show as a marker
  // itself. Made after the streets, it lies above them.
  Image& marker = ui::image(engine, ground.gameObject(), "Item[Button]", {{0.5f, 0.5f}, {0, 0}, {22, 22}}, {1, 0.25f, 0.2f, 1}, "marker");
  marker.gameObject().AddComponent<Button>();
  marker.gameObject().SetActive(false);
  map.markerTemplate = &marker.gameObject();
  Image& dot = ui::image(engine, ground.gameObject(), "PlayerDot", {{0.5f, 0.5f}, {0, 0}, {14, 14}}, {0.2f, 0.6f, 1, 1}, "knob");
  // The ground's centre stands for the world's origin, so the dot starts there until its
  // RectTransform is moved.
  map.playerDot = dot.gameObject().GetComponent<RectTransform>();
  return map;
}

}  // namespace ct::parkingui
