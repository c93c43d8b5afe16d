/*
 * Builds the table of script commands that steer the game and check movement: axes, on-screen
 * buttons, gamepad buttons and keys, a drive by autopilot, and tests of distance and speed. Each
 * handler reads its argument from the context and returns nullopt on success, or a Failure pairing
 * what was wanted with what was found. Commands that need game time to pass step the runner, which
 * they capture by reference, so it must outlive the table. The others only read the scene or
 * change input state, and leave the effect to frames run later.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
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

// The whole text has to be one number: an empty text, "1.5x" and an overflow give nullopt.
// from_chars also accepts "inf" and "nan", so those are turned away by the isfinite test.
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

// Climbs from the object through its parents and takes the nearest body, so a path naming a child
// part measures the vehicle it belongs to.
Rigidbody* bodyOf(GameObject& object) {
  for (Transform* t = &object.transform(); t; t = t->parent())
    if (auto* b = t->gameObject().GetComponent<Rigidbody>()) return b;
  return nullptr;
}

// Whether a path names any object of the scene, active or not.
std::function<bool(std::string_view)> names(Engine& engine) {
  return [&engine](std::string_view path) { return !engine.FindAll(path).empty(); };
}

// Looks through inactive objects too, which lets press tell an inactive button from a missing one.
// Of several objects on the same path, the first that carries a HoldButton wins.
HoldButton* holdButton(Engine& engine, std::string_view path) {
  for (auto* o : engine.FindAll(path))
    if (auto* b = o->GetComponent<HoldButton>()) return b;
  return nullptr;
}

// Both expectations share the 0.05 m/s threshold. At 0.03 m/s expect-still passes, while
// expect-moving fails and reports "0.030 m/s". A missing object or body fails either check, so
// "still" never passes merely because nothing was found.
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

  // Axis names may hold spaces ("Mouse X"): the value is the last word.
  table.emplace_back("hold", [](ScriptRunner::Context& c) -> Result {
    auto split = pathAndNumbers(c.argument, 1, 1, [](std::string_view) { return true; });
    auto v = split ? finiteNumber(split->numbers[0]) : std::nullopt;
    if (!v) return Failure{"hold AXIS VALUE", inQuotes(c.argument)};
    const std::string_view axis = split->path;
    // Values outside the axis range are limited rather than refused: 3 becomes 1. No frame runs
    // here, so the game first sees the value when a later command steps it.
    c.engine.input().setAxis(std::string(axis), std::clamp(*v, -1.0f, 1.0f));
    return std::nullopt;
  });

  // An on-screen button by that path lets go; otherwise the axis of that name goes back to 0.
  table.emplace_back("release", [](ScriptRunner::Context& c) -> Result {
    if (c.argument.empty()) return Failure{"release AXIS or release PATH", "nothing"};
    // The button's active state is not checked, unlike in press, so a button hidden since it was
    // pressed can still be let go.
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
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(button.begin(), button.end(), button.begin(), [](unsigned char ch) { return std::tolower(ch); });
    c.engine.input().typeButton(button);
    // One frame runs with the button typed and a second after beginFrame, so the command returns
    // only once the game has had a frame to react.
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
    // Press and release fall in separate frames: the first step runs with the key down, the second
    // with it released. Doing both before a single step would leave no frame in which the key is
    // held.
    input.pressKey(key);
    runner.step(1);
    input.beginFrame();
    input.releaseKey(key);
    runner.step(1);
    input.beginFrame();
    return std::nullopt;
  });

  table.emplace_back("drive-to", [&runner](ScriptRunner::Context& c) -> Result {
    // The scene lookup tells the splitter which paths exist, which matters when an object's own
    // name ends in a number that could be read as SECONDS.
    auto split = pathAndNumbers(c.argument, 0, 1, names(c.engine));
    if (!split || split->path.empty()) return Failure{"drive-to PATH [SECONDS]", inQuotes(c.argument)};
    const std::string_view path = split->path;
    float limit = 60;
    if (!split->numbers.empty()) {
      auto v = finiteNumber(split->numbers[0]);
      if (!v || *v <= 0) return Failure{"seconds", inQuotes(split->numbers[0])};
      limit = *v;
    }
    GameObject* target = c.engine.Find(path);
    const std::string want = "the player's vehicle within 2 m of " + inQuotes(path);
    if (!target) return Failure{want, "no active object"};
    // The target may be destroyed while frames run, so it is held weakly and tested at the top of
    // each round before it is used.
    Weak<GameObject> goal(target);
    Autopilot pilot(c.engine);
    const double start = c.engine.time().time, realStart = c.engine.time().unscaledTime;
    // Game time may stand still (a pause): real time bounds the wait as well.
    const double realLimit = limit * 4.0 + 30.0;
    // Arrival is tested before the time limits, so reaching the goal in the very last frame still
    // counts. With the default of 60 s, the wait ends after 60 s of game time or 60 * 4 + 30 = 270
    // s of unscaled time, whichever comes first.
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
    auto split = pathAndNumbers(c.argument, 1, 1, [](std::string_view) { return true; });
    auto d = split ? finiteNumber(split->numbers[0]) : std::nullopt;
    // Both paths may hold spaces, so the text left of the distance is divided with the help of the
    // names present in the scene. If no split was made, both stay empty and the usage failure
    // below is returned.
    const auto [first, second] = split ? twoPaths(split->path, names(c.engine)) : std::pair<std::string_view, std::string_view>{};
    if (first.empty() || second.empty() || !d) return Failure{"expect-near PATH PATH DISTANCE", inQuotes(c.argument)};
    GameObject* a = c.engine.Find(first);
    GameObject* b = c.engine.Find(second);
    if (!a || !b) return Failure{"active objects " + inQuotes(first) + " and " + inQuotes(second), "a missing one"};
    // Measured between the two transform positions, not between surfaces, and the limit itself
    // passes. Objects at (0, 0, 0) and (3, 0, 4) are 5 m apart: a distance of 5 succeeds, 4.9
    // fails with "5.000 m".
    const float apart = (a->transform().position() - b->transform().position()).length();
    if (apart <= *d) return std::nullopt;
    return Failure{inQuotes(first) + " within " + metres(*d) + " of " + inQuotes(second), metres(apart)};
  });

  table.emplace_back("expect-moving", [](ScriptRunner::Context& c) -> Result { return speedCheck(c, true); });
  table.emplace_back("expect-still", [](ScriptRunner::Context& c) -> Result { return speedCheck(c, false); });
  return table;
}

}  // namespace ct::cli
