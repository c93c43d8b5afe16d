/*
 * Builds the table of general script commands: changing scene and settings, passing time,
 * clicking, checking and printing. The script runner calls a handler with a Context; the handler
 * reads its argument text, works on the engine, and returns nothing on success or a Failure with
 * what was expected and what was found. Commands that need time to pass call back into
 * runner.step, while the others act between frames. Objects are looked up afresh on each call, so
 * no handler keeps state from one script line to the next.
 */
#include "app/cli/ScriptCommands.h"
#include "app/cli/Inspect.h"
#include "app/cli/Words.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <sstream>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

namespace ct::cli {
namespace {

using Failure = ScriptRunner::Failure;
using Result = std::optional<Failure>;

// Takes the text only if the whole of it is a number: for "12x" from_chars stops at the x, short
// of the end, and the result is nothing. Empty text, a leading space and a leading plus sign are
// refused too.
template <class T>
std::optional<T> number(std::string_view text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

Failure usageError(std::string_view what) { return {std::string(what), "a malformed line"}; }

// A Text on the object itself wins over one on a child, and the result is null when neither
// exists.
Text* textOf(GameObject& object) {
  if (auto* t = object.GetComponent<Text>()) return t;
  return object.GetComponentInChildren<Text>();
}

void dumpObject(const GameObject& object, int depth, std::ostream& out) {
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << object.name
      << (object.activeInHierarchy() ? " [active]" : " [inactive]");
  if (auto* button = object.GetComponent<Button>()) out << (button->interactable ? " [clickable]" : " [not clickable]");
  if (auto* text = object.GetComponent<Text>()) out << " text=" << inQuotes(text->text);
  if (!object.GetComponent<RectTransform>()) {
    const Vec3 p = object.transform().position();
    auto fixed = [](float v) { return std::fabs(v) < 0.0005f ? 0.0f : v; };  // no "-0.000"
    char at[96];
    std::snprintf(at, sizeof at, " at (%.3f, %.3f, %.3f)", fixed(p.x), fixed(p.y), fixed(p.z));
    out << at;
  }
  out << "\n";
  for (auto* child : object.transform().children()) dumpObject(*child, depth + 1, out);
}

}  // namespace

void dumpTree(const std::vector<GameObject*>& roots, std::ostream& out) {
  for (auto* root : roots) dumpObject(*root, 0, out);
}

// Handlers that step frames hold `runner` by reference, so the table must not be used after the
// runner is gone.
std::vector<std::pair<std::string, ScriptRunner::Handler>> standardCommands(ScriptRunner& runner) {
  std::vector<std::pair<std::string, ScriptRunner::Handler>> table;

  table.emplace_back("scene", [&runner](ScriptRunner::Context& c) -> Result {
    if (c.argument.empty()) return usageError("scene NAME");
    if (!c.engine.scenes().LoadScene(c.argument)) return Failure{"a registered scene", inQuotes(c.argument)};
    runner.step(1);  // the load happens at the end of this frame
    runner.step(1);  // and the new scene's components start in this one
    return std::nullopt;
  });

  table.emplace_back("set", [](ScriptRunner::Context& c) -> Result {
    auto [key, rest] = firstWord(c.argument);
    auto [type, value] = firstWord(rest);
    auto& settings = c.engine.settings();
    if (key.empty()) return usageError("set KEY int|float|text VALUE");
    if (type == "int") {
      auto v = number<int>(value);
      if (!v) return Failure{"a whole number", inQuotes(value)};
      settings.SetInt(key, *v);
    } else if (type == "float") {
      auto v = number<float>(value);
      if (!v) return Failure{"a number", inQuotes(value)};
      settings.SetFloat(key, *v);
    } else if (type == "text") {
      // The value may be empty here: "set KEY text" stores an empty string, whereas int and float
      // refuse one.
      settings.SetString(key, value);
    } else {
      return Failure{"int, float or text", inQuotes(type)};
    }
    return std::nullopt;
  });

  table.emplace_back("frames", [&runner](ScriptRunner::Context& c) -> Result {
    auto n = number<int>(c.argument);
    // Zero is accepted and steps nothing; a negative count, a fraction or a missing number fails.
    if (!n || *n < 0) return Failure{"a frame count", inQuotes(c.argument)};
    runner.step(*n);
    return std::nullopt;
  });

  table.emplace_back("wait", [&runner](ScriptRunner::Context& c) -> Result {
    // At most as long as the longest "frames": "inf", "nan" and the like are not a time.
    constexpr double kLongest = std::numeric_limits<int>::max() * double{ScriptRunner::kFrame};
    auto seconds = number<double>(c.argument);
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // along with negative and overlong times.
    if (!seconds || !(*seconds >= 0 && *seconds <= kLongest)) return Failure{"seconds", inQuotes(c.argument)};
    // The slack of 1e-9 s keeps a clock that lands a rounding error short of the target from
    // costing one more frame. With "wait 0" the target is already past and no frame runs.
    const double until = c.engine.time().unscaledTime + *seconds - 1e-9;
    while (c.engine.time().unscaledTime < until) runner.step(1);
    return std::nullopt;
  });

  // Several objects can match, so the search goes on past inactive or disabled ones and clicks the
  // first that can take it. No frame is stepped here; what the click sets off in later frames
  // needs a "frames" or "wait" line.
  table.emplace_back("click", [](ScriptRunner::Context& c) -> Result {
    auto matches = c.engine.FindAll(c.argument);
    std::string seen = matches.empty() ? "no such object" : "";
    for (auto* object : matches) {
      auto* button = object->GetComponent<Button>();
      if (object->activeInHierarchy() && button && button->interactable && button->enabled()) {
        button->Click();
        return std::nullopt;
      }
      // Only the first match gives its reason, since `seen` is filled once; later matches can
      // still be clicked but do not change the message.
      if (seen.empty())
        seen = !object->activeInHierarchy() ? "it inactive" : (!button ? "no button on it" : "it not clickable");
    }
    return Failure{"an active clickable " + inQuotes(c.argument), seen};
  });

  table.emplace_back("expect-scene", [](ScriptRunner::Context& c) -> Result {
    const auto& active = c.engine.scenes().activeSceneName();
    if (active == c.argument) return std::nullopt;
    return Failure{"scene " + inQuotes(c.argument), "scene " + inQuotes(active)};
  });

  // Find is relied on to return active objects only and FindAll to include inactive ones, so a
  // miss in the first and a hit in the second reads as "it inactive".
  table.emplace_back("expect-active", [](ScriptRunner::Context& c) -> Result {
    if (c.engine.Find(c.argument)) return std::nullopt;
    auto all = c.engine.FindAll(c.argument);
    return Failure{inQuotes(c.argument) + " active", all.empty() ? "no such object" : "it inactive"};
  });

  table.emplace_back("expect-inactive", [](ScriptRunner::Context& c) -> Result {
    auto all = c.engine.FindAll(c.argument);
    // A missing object fails rather than passing as inactive, so a misspelt path cannot make this
    // check succeed.
    if (all.empty()) return Failure{inQuotes(c.argument) + " inactive", "no such object"};
    if (c.engine.Find(c.argument)) return Failure{inQuotes(c.argument) + " inactive", "it active"};
    return std::nullopt;
  });

  table.emplace_back("expect-text", [](ScriptRunner::Context& c) -> Result {
    // The path ends at the first blank, so it cannot hold spaces, while the expected text can:
    // "Title Level 1" looks for "Level 1" on Title. The comparison is exact, case included.
    auto [path, expected] = firstWord(c.argument);
    GameObject* object = c.engine.Find(path);
    if (!object) return Failure{"text " + inQuotes(expected) + " on " + inQuotes(path), "no active object"};
    Text* text = textOf(*object);
    if (!text) return Failure{"text " + inQuotes(expected) + " on " + inQuotes(path), "no text on it"};
    if (text->text == expected) return std::nullopt;
    return Failure{"text " + inQuotes(expected), "text " + inQuotes(text->text)};
  });

  table.emplace_back("expect-setting", [](ScriptRunner::Context& c) -> Result {
    auto [key, expected] = firstWord(c.argument);
    auto entries = c.engine.settings().entries();
    for (const auto& entry : entries)
      if (entry.key == key) {
        // Both sides are compared as text, so the script must spell a number just as valueText
        // writes it.
        const std::string actual = valueText(entry.value);
        if (actual == expected) return std::nullopt;
        return Failure{std::string(key) + " = " + inQuotes(expected), std::string(key) + " = " + inQuotes(actual)};
      }
    return Failure{std::string(key) + " = " + inQuotes(expected), std::string(key) + " never written"};
  });

  table.emplace_back("print", [](ScriptRunner::Context& c) -> Result {
    // std::endl flushes, so the line is out before the next command runs.
    c.out << c.argument << std::endl;
    return std::nullopt;
  });

  table.emplace_back("dump", [](ScriptRunner::Context& c) -> Result {
    if (c.argument.empty()) {
      dumpTree(c.engine.roots(), c.out);
      return std::nullopt;
    }
    auto all = c.engine.FindAll(c.argument);
    if (all.empty()) return Failure{"an object " + inQuotes(c.argument), "no such object"};
    // With several matches only the first is dumped, together with everything below it.
    dumpTree({all.front()}, c.out);
    return std::nullopt;
  });

  return table;
}

}  // namespace ct::cli
