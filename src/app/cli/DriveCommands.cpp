#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/cli/ScriptCommands.h"
#include "app/cli/Words.h"
#include "game/kit/Autopilot.h"
#include "game/kit/HoldButton.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Rigidbody.h"

namespace ct::cli {
namespace {

using Failure = ScriptRunner::Failure;
using Result = std::optional<Failure>;

std::optional<float> finiteNumber(std::string_view text) {
  float v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string metres(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f m", v);
  return buffer;
}

Rigidbody* bodyOf(GameObject& object) {
  for (Transform* t = &object.transform(); t; t = t->parent())
    if (auto* b = t->gameObject().GetComponent<Rigidbody>()) return b;
  return nullptr;
}

HoldButton* holdButton(Engine& engine, std::string_view path) {
  for (auto* o : engine.FindAll(path))
    if (auto* b = o->GetComponent<HoldButton>()) return b;
  return nullptr;
}

Result speedCheck(ScriptRunner::Context& c, bool moving) {
  GameObject* object = c.engine.Find(c.argument);
  const std::string want = inQuotes(c.argument) + (moving ? " moving" : " still");
  if (!object) return Failure{want, "no active object"};
  Rigidbody* body = bodyOf(*object);
  if (!body) return Failure{want, "no rigid body on it"};
  const float speed = body->speed();
  if (moving ? speed > 0.05f : speed < 0.05f) return std::nullopt;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.3f m/s", speed);
  return Failure{want, buffer};
}

}  // namespace

std::vector<std::pair<std::string, ScriptRunner::Handler>> driveCommands(ScriptRunner& runner) {
  std::vector<std::pair<std::string, ScriptRunner::Handler>> table;

  table.emplace_back("hold", [](ScriptRunner::Context& c) -> Result {
    auto [axis, value] = firstWord(c.argument);
    auto v = finiteNumber(value);
    if (axis.empty() || !v) return Failure{"hold AXIS VALUE", inQuotes(c.argument)};
    c.engine.input().setAxis(std::string(axis), std::clamp(*v, -1.0f, 1.0f));
    return std::nullopt;
  });

  // An on-screen button by that path lets go; otherwise the axis of that name goes back to 0.
  table.emplace_back("release", [](ScriptRunner::Context& c) -> Result {
    if (c.argument.empty()) return Failure{"release AXIS or release PATH", "nothing"};
    if (auto* b = holdButton(c.engine, c.argument)) {
      b->scriptHeld = false;
      return std::nullopt;
    }
    c.engine.input().setAxis(std::string(c.argument), 0);
    return std::nullopt;
  });

  table.emplace_back("press", [](ScriptRunner::Context& c) -> Result {
    HoldButton* b = holdButton(c.engine, c.argument);
    if (!b) return Failure{"an on-screen hold button " + inQuotes(c.argument), "none"};
    if (!b->isActiveAndEnabled()) return Failure{"an active hold button " + inQuotes(c.argument), "it inactive"};
    b->scriptHeld = true;
    return std::nullopt;
  });

  // A gamepad button as a rebinding screen hears it; what the buttons drive is the window's
  // input mapper's, which scripts do not run.
  table.emplace_back("pad", [&runner](ScriptRunner::Context& c) -> Result {
    if (c.argument.empty()) return Failure{"pad BUTTON", "nothing"};
    std::string button(c.argument);
    std::transform(button.begin(), button.end(), button.begin(), [](unsigned char ch) { return std::tolower(ch); });
    c.engine.input().typeButton(button);
    runner.step(1);
    c.engine.input().beginFrame();
    runner.step(1);
    return std::nullopt;
  });

  table.emplace_back("key", [&runner](ScriptRunner::Context& c) -> Result {
    if (c.argument.empty()) return Failure{"key NAME", "nothing"};
    std::string key(c.argument);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return std::tolower(ch); });
    Input& input = c.engine.input();
    input.pressKey(key);
    runner.step(1);
    input.beginFrame();
    input.releaseKey(key);
    runner.step(1);
    input.beginFrame();
    return std::nullopt;
  });

  table.emplace_back("drive-to", [&runner](ScriptRunner::Context& c) -> Result {
    auto [path, rest] = firstWord(c.argument);
    float limit = 60;
    if (!rest.empty()) {
      auto v = finiteNumber(rest);
      if (!v || *v <= 0) return Failure{"seconds", inQuotes(rest)};
      limit = *v;
    }
    GameObject* target = c.engine.Find(path);
    const std::string want = "the player's vehicle within 2 m of " + inQuotes(path);
    if (!target) return Failure{want, "no active object"};
    Weak<GameObject> goal(target);
    Autopilot pilot(c.engine);
    const double start = c.engine.time().time, realStart = c.engine.time().unscaledTime;
    // Game time may stand still (a pause): real time bounds the wait as well.
    const double realLimit = limit * 4.0 + 30.0;
    while (true) {
      if (!goal) return Failure{want, inQuotes(path) + " gone"};
      const auto state = pilot.drive(*goal.get());
      if (state == Autopilot::State::Arrived) return std::nullopt;
      if (state == Autopilot::State::NoVehicle) return Failure{want, "no vehicle driven by the player"};
      if (c.engine.time().time - start >= limit || c.engine.time().unscaledTime - realStart >= realLimit) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%.3f m away after %g s", pilot.distance(), limit);
        return Failure{want, buffer};
      }
      runner.step(1);
    }
  });

  table.emplace_back("expect-near", [](ScriptRunner::Context& c) -> Result {
    auto [first, rest] = firstWord(c.argument);
    auto [second, distance] = firstWord(rest);
    auto d = finiteNumber(distance);
    if (first.empty() || second.empty() || !d) return Failure{"expect-near PATH PATH DISTANCE", inQuotes(c.argument)};
    GameObject* a = c.engine.Find(first);
    GameObject* b = c.engine.Find(second);
    if (!a || !b) return Failure{"active objects " + inQuotes(first) + " and " + inQuotes(second), "a missing one"};
    const float apart = (a->transform().position() - b->transform().position()).length();
    if (apart <= *d) return std::nullopt;
    return Failure{inQuotes(first) + " within " + metres(*d) + " of " + inQuotes(second), metres(apart)};
  });

  table.emplace_back("expect-moving", [](ScriptRunner::Context& c) -> Result { return speedCheck(c, true); });
  table.emplace_back("expect-still", [](ScriptRunner::Context& c) -> Result { return speedCheck(c, false); });
  return table;
}

}  // namespace ct::cli
