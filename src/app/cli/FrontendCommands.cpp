/*
 * Builds the script commands that set and check wallet balances and that imitate a mouse by
 * dragging and scrolling. The wallet commands work on the current CoinWallet and run no frames.
 * The pointer commands write into the engine's Input and step the runner themselves, so the whole
 * gesture is over when they return. The runner is captured by reference and must outlive the
 * returned table.
 */
#include "app/cli/FrontendCommands.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "app/cli/Words.h"
#include "game/progress/CoinWallet.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/RectTransform.h"

namespace ct::cli {
namespace {

using Failure = ScriptRunner::Failure;
using Result = std::optional<Failure>;

// As the window turns pointer movement into the "Mouse X" and "Mouse Y" axes.
constexpr float kMouseAxisPerPixel = 0.1f;
// Each drag frame is a full game step, so this bounds how long one script line can run.
constexpr int kMaxDragFrames = 100000;

// Accepts the text only if all of it is the number: "12px", an empty text and a value too large
// for T give nullopt. The finiteness test is compiled for floating types alone.
template <class T>
std::optional<T> number(std::string_view text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Where a drag of the object starts: a UI object just inside its top edge (the colour wheel
// on its ring), a scene object where the camera shows its position.
std::optional<Vec2> grabPoint(const Engine& engine, const GameObject& object) {
  // For a rectangle at x 200, y 100, 100 wide and 50 high, the grab point is (250, 145): the
  // middle across, nine tenths of the way up.
  if (auto* rect = object.GetComponent<RectTransform>()) {
    const auto r = rect->screenRect();
    return Vec2{r.x + r.width / 2, r.y + r.height * 0.9f};
  }
  const Camera* camera = Camera::main(engine);
  if (!camera) return std::nullopt;
  const Vec3 p = camera->WorldToScreenPoint(object.transform().position());
  // A depth of zero or less means the point is not in front of the camera, so its x and y name no
  // place on the screen.
  if (p.z <= 0) return std::nullopt;
  return Vec2{p.x, p.y};
}

}  // namespace

std::vector<std::pair<std::string, ScriptRunner::Handler>> frontendCommands(ScriptRunner& runner) {
  std::vector<std::pair<std::string, ScriptRunner::Handler>> table;

  table.emplace_back("wallet", [](ScriptRunner::Context& c) -> Result {
    auto w = words(c.argument);
    if (w.size() != 2) return Failure{"wallet NAME VALUE", "a malformed line"};
    auto value = number<int>(w[1]);
    if (!value) return Failure{"a whole number", inQuotes(w[1])};
    auto& wallet = CoinWallet::current();
    // Only a currency the wallet already lists is accepted, so a mistyped name fails here and
    // never reaches setBalance.
    if (!wallet.balances().count(std::string(w[0]))) return Failure{"a currency (coins or currency)", inQuotes(w[0])};
    wallet.setBalance(w[0], *value);
    return std::nullopt;
  });

  table.emplace_back("expect-wallet", [](ScriptRunner::Context& c) -> Result {
    auto w = words(c.argument);
    if (w.size() != 2) return Failure{"expect-wallet NAME VALUE", "a malformed line"};
    auto& wallet = CoinWallet::current();
    if (!wallet.balances().count(std::string(w[0]))) return Failure{"a currency (coins or currency)", inQuotes(w[0])};
    // The balance is compared as text, so the script must write it the way to_string does: "7"
    // matches a balance of 7, "07" does not.
    const std::string actual = std::to_string(wallet.balance(w[0]));
    if (actual == w[1]) return std::nullopt;
    return Failure{std::string(w[0]) + " = " + inQuotes(w[1]), std::string(w[0]) + " = " + inQuotes(actual)};
  });

  table.emplace_back("drag", [&runner](ScriptRunner::Context& c) -> Result {
    auto split = pathAndNumbers(c.argument, 2, 3, [&c](std::string_view p) { return !c.engine.FindAll(p).empty(); });
    if (!split) return Failure{"drag PATH DX DY [FRAMES]", inQuotes(c.argument)};
    const auto& w = split->numbers;
    auto dx = number<float>(w[0]), dy = number<float>(w[1]);
    if (!dx || !dy) return Failure{"a drag in pixels", inQuotes(std::string(w[0]) + " " + std::string(w[1]))};
    int frames = 10;
    if (w.size() == 3) {
      auto n = number<int>(w[2]);
      if (!n || *n < 1 || *n > kMaxDragFrames) return Failure{"a frame count from 1", inQuotes(w[2])};
      frames = *n;
    }
    const std::string_view path = split->path;
    GameObject* object = c.engine.Find(path);
    if (!object) return Failure{"an active " + inQuotes(path), "no active object"};
    auto start = grabPoint(c.engine, *object);
    if (!start) return Failure{inQuotes(path) + " on screen", "it not in view"};
    Input& input = c.engine.input();
    // Plays one frame of the gesture. The axes get the movement of this frame alone, so 25 pixels
    // to the right give "Mouse X" 2.5; they are not clamped as in hold. beginFrame comes after the
    // step, when the game has seen the input.
    auto frame = [&](Vec2 at, Vec2 moved) {
      input.mousePosition = at;
      input.setAxis("Mouse X", moved.x * kMouseAxisPerPixel);
      input.setAxis("Mouse Y", moved.y * kMouseAxisPerPixel);
      runner.step(1);
      input.beginFrame();
    };
    input.beginFrame();
    input.pointerDown = input.pointerHeld = true;
    // The press gets a frame of its own without movement, so the game sees the pointer go down at
    // the grab point before the drag begins.
    frame(*start, {});
    // A drag of 100 -50 over 10 frames moves (10, -5) per frame, with axes of 1 and -0.5. With the
    // press and release frames it takes 12 steps.
    const Vec2 step{*dx / static_cast<float>(frames), *dy / static_cast<float>(frames)};
    Vec2 at = *start;
    for (int i = 0; i < frames; ++i) {
      at = {at.x + step.x, at.y + step.y};
      frame(at, step);
    }
    // The release happens where the drag ended. Its zero movement also sets both mouse axes back
    // to 0, so later frames do not go on turning.
    input.pointerHeld = false;
    input.pointerUp = true;
    frame(at, {});
    return std::nullopt;
  });

  table.emplace_back("scroll", [&runner](ScriptRunner::Context& c) -> Result {
    auto value = number<float>(c.argument);
    if (!value) return Failure{"a wheel movement", inQuotes(c.argument)};
    Input& input = c.engine.input();
    // The wheel axis is set for exactly one step and then cleared; otherwise every later frame
    // would scroll again.
    input.setAxis("Mouse ScrollWheel", *value);
    runner.step(1);
    input.setAxis("Mouse ScrollWheel", 0);
    return std::nullopt;
  });

  return table;
}

}  // namespace ct::cli
