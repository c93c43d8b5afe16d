/*
 * Builds the script commands that drive and check simulated adverts, the debug log and network
 * activity. A handler finds what it needs among the engine's services and returns nothing on
 * success, or a Failure with what was expected and what was found. Waiting is done by running
 * frames: commands that press an advert's buttons are bounded by a number of frames, await-log and
 * await-network by real time. The click built here wraps the one the runner already has.
 */
#include "app/cli/AdCommands.h"

#include <charconv>
#include <chrono>
#include <cmath>

#include "app/cli/CountingWebClient.h"
#include "app/cli/RunLog.h"
#include "app/cli/Words.h"
#include "game/promo/PromoCache.h"
#include "platform/ads/AdSimulator.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct::cli {
namespace {

using Failure = ScriptRunner::Failure;
using Result = std::optional<Failure>;
using Clock = std::chrono::steady_clock;

constexpr double kDefaultLimit = 10.0;
constexpr int kSettleFrames = 10;

// The whole text must be one number, so "5s" and "" give nothing. from_chars also reads "inf" and
// "nan", hence the finite check. It serves for fill rates too, which are likewise never negative.
std::optional<double> seconds(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

// TEXT, or "TEXT" followed by a number of seconds.
struct LineAndLimit {
  std::string text;
  double limit = kDefaultLimit;
  // False when what follows the closing quote is not a single valid number; `text` is filled in
  // even then.
  bool ok = true;
};
LineAndLimit lineAndLimit(std::string_view argument) {
  LineAndLimit out;
  if (argument.size() >= 2 && argument.front() == '"') {
    // The last quote closes the text, so quotes inside it need no escaping: `"say "hi" now" 5`
    // gives the text `say "hi" now` and a limit of 5.
    const auto close = argument.rfind('"');
    // The opening quote is the only one, so it belongs to the text: `"abc` is looked for with its
    // quote and the default limit.
    if (close == 0) return {std::string(argument), kDefaultLimit, true};
    out.text = std::string(argument.substr(1, close - 1));
    auto rest = words(argument.substr(close + 1));
    if (rest.size() == 1) {
      auto limit = seconds(rest[0]);
      if (!limit) out.ok = false;
      out.limit = limit.value_or(kDefaultLimit);
    } else if (rest.size() > 1) {
      out.ok = false;
    }
    return out;
  }
  out.text = std::string(argument);
  return out;
}

// With no RunLog in the services nothing counts as logged, so expect-log fails and await-log runs
// out its limit.
bool logged(Engine& engine, std::string_view line) {
  auto* log = engine.services().get<RunLog>();
  return log && log->seen(line);
}

AdSimulator* simulatorOf(Engine& engine) { return engine.services().get<AdSimulator>(); }

std::string describe(const FullScreenAd* ad) {
  if (!ad) return "no full-screen advert";
  return std::string(networkKey(ad->network)) + " " + std::string(formatKey(ad->format));
}

// Runs frames until the callbacks set off so far have reached the game.
void settle(ScriptRunner& runner) {
  for (int i = 0; i < kSettleFrames; ++i) runner.step(1);
}

// Runs frames until `done`, for at most `limit` seconds of real time.
template <class Done>
bool runUntil(ScriptRunner& runner, double limit, Done done) {
  // A steady clock, so a change of the system time neither shortens nor stretches the wait.
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit));
  // `done` is tested before the clock and before any frame: a condition that already holds
  // succeeds even with a limit of 0, and one that does not then fails without a frame being run.
  while (!done()) {
    if (Clock::now() >= until) return false;
    runner.step(1);
  }
  return true;
}

// Frames of game time (unscaled) to wait for a button that comes after the advert's length.
int framesFor(double seconds) { return static_cast<int>(std::ceil(seconds / ScriptRunner::kFrame)) + 2; }

// Shared by ad-skip and ad-close, which pass the test for their button and the press itself as
// member pointers. It presses in the first frame where the button is offered, so the advert need
// not have played to its end.
Result pressWhen(ScriptRunner& runner, Engine& engine, const char* what, bool (AdScreen::*can)() const,
                 bool (AdScreen::*press)()) {
  auto* sim = simulatorOf(engine);
  if (!sim || !sim->screen().fullScreen()) return Failure{std::string("a full-screen advert to ") + what, "none"};
  const auto* ad = sim->screen().fullScreen();
  // The bound is worked out before any frame runs, since a frame may end the advert and `ad` is
  // not used after that. For a length of 15 and a closeAfter of 5 it covers 15 seconds of frames
  // and two more.
  const int most = framesFor(std::max(ad->length, ad->closeAfter));
  for (int i = 0; i < most && sim->screen().fullScreen() && !(sim->screen().*can)(); ++i) runner.step(1);
  // The loop ends for three reasons: the advert went away, the button appeared, or the frames ran
  // out. The first and last are told apart here so that the failure names the right one.
  if (!sim->screen().fullScreen()) return Failure{std::string("a full-screen advert to ") + what, "it gone"};
  if (!(sim->screen().*can)())
    return Failure{std::string("a ") + what + " button on " + describe(sim->screen().fullScreen()), "none"};
  (sim->screen().*press)();
  settle(runner);
  return std::nullopt;
}

}  // namespace

// Lets a caller learn the awaited lines before the script runs. It splits the argument just as the
// two handlers do, so the text watched for is the text they later ask about.
std::optional<std::string> loggedLineOf(std::string_view command, std::string_view argument) {
  if (command != "expect-log" && command != "await-log") return std::nullopt;
  return lineAndLimit(argument).text;
}

// The handlers that run frames hold `runner` by reference, so it must outlive the table.
std::vector<std::pair<std::string, ScriptRunner::Handler>> adCommands(ScriptRunner& runner) {
  std::vector<std::pair<std::string, ScriptRunner::Handler>> table;

  table.emplace_back("ad-fill", [](ScriptRunner::Context& c) -> Result {
    auto w = words(c.argument);
    if (w.size() != 3) return Failure{"ad-fill NETWORK FORMAT RATE", "a malformed line"};
    auto network = networkFromKey(w[0]);
    auto format = formatFromKey(w[1]);
    auto rate = seconds(w[2]);
    if (!network) return Failure{"admob, facebook, unity or applovin", inQuotes(w[0])};
    if (!format) return Failure{"interstitial, rewarded or banner", inQuotes(w[1])};
    // seconds() has already refused negative numbers, so only the upper end is left to test.
    if (!rate || *rate > 1) return Failure{"a fill rate from 0 to 1", inQuotes(w[2])};
    auto* sim = simulatorOf(c.engine);
    if (!sim) return Failure{"ad networks", "none in this run"};
    sim->setFillRate(*network, *format, *rate);
    return std::nullopt;
  });

  table.emplace_back("expect-ad", [](ScriptRunner::Context& c) -> Result {
    auto w = words(c.argument);
    if (w.size() != 2) return Failure{"expect-ad NETWORK FORMAT", "a malformed line"};
    auto network = networkFromKey(w[0]);
    auto format = formatFromKey(w[1]);
    if (!network || !format) return Failure{"a network and a format", inQuotes(c.argument)};
    auto* sim = simulatorOf(c.engine);
    if (!sim) return Failure{"ad networks", "none in this run"};
    const auto& screen = sim->screen();
    if (*format == AdFormat::Banner) {
      // A banner that is loaded but hidden, or visible but not loaded, does not satisfy the
      // command.
      for (const auto& [id, strip] : screen.banners())
        if (strip.network == *network && strip.loaded && strip.visible) return std::nullopt;
      return Failure{std::string(w[0]) + " banner", std::to_string(screen.visibleBanners()) + " banners of others"};
    }
    const auto* ad = screen.fullScreen();
    if (ad && ad->network == *network && ad->format == *format) return std::nullopt;
    return Failure{std::string(w[0]) + " " + std::string(w[1]), describe(ad)};
  });

  table.emplace_back("expect-no-ad", [](ScriptRunner::Context& c) -> Result {
    auto* sim = simulatorOf(c.engine);
    // A run without ad networks can show no advert, so this passes where expect-ad fails.
    if (!sim) return std::nullopt;
    if (c.argument == "banner") {
      if (sim->screen().visibleBanners() == 0) return std::nullopt;
      return Failure{"no banner", std::to_string(sim->screen().visibleBanners()) + " banners"};
    }
    if (!c.argument.empty()) return Failure{"expect-no-ad [banner]", "a malformed line"};
    if (!sim->screen().fullScreen()) return std::nullopt;
    return Failure{"no full-screen advert", describe(sim->screen().fullScreen())};
  });

  table.emplace_back("ad-finish", [&runner](ScriptRunner::Context& c) -> Result {
    auto* sim = simulatorOf(c.engine);
    if (!sim || !sim->screen().fullScreen()) return Failure{"a full-screen advert to watch", "none"};
    const auto* ad = sim->screen().fullScreen();
    const int most = framesFor(std::max(ad->length, ad->closeAfter));
    // Waits for the full length as well as the close button: an advert of length 30 that can be
    // closed earlier still plays to 30 here, whereas ad-close would press at once. An advert that
    // vanishes also ends the wait, and is reported as a failure below.
    auto over = [sim] {
      const auto* a = sim->screen().fullScreen();
      return !a || (a->elapsed >= a->length && sim->screen().canClose());
    };
    for (int i = 0; i < most && !over(); ++i) runner.step(1);
    if (!sim->screen().fullScreen()) return Failure{"the advert to its end", "it gone before"};
    if (!sim->screen().close()) return Failure{"a close button at the end", "none"};
    settle(runner);
    return std::nullopt;
  });

  table.emplace_back("ad-skip", [&runner](ScriptRunner::Context& c) -> Result {
    return pressWhen(runner, c.engine, "skip", &AdScreen::canSkip, &AdScreen::skip);
  });

  table.emplace_back("ad-close", [&runner](ScriptRunner::Context& c) -> Result {
    return pressWhen(runner, c.engine, "close", &AdScreen::canClose, &AdScreen::close);
  });

  table.emplace_back("expect-log", [](ScriptRunner::Context& c) -> Result {
    auto line = lineAndLimit(c.argument);
    if (logged(c.engine, line.text)) return std::nullopt;
    return Failure{"a debug-log line " + inQuotes(line.text), "none"};
  });

  table.emplace_back("await-log", [&runner](ScriptRunner::Context& c) -> Result {
    auto line = lineAndLimit(c.argument);
    if (!line.ok) return Failure{"await-log TEXT or await-log \"TEXT\" SECONDS", "a malformed line"};
    if (runUntil(runner, line.limit, [&] { return logged(c.engine, line.text); })) return std::nullopt;
    return Failure{"a debug-log line " + inQuotes(line.text) + " within " + std::to_string(line.limit) + " s", "none"};
  });

  table.emplace_back("await-network", [&runner](ScriptRunner::Context& c) -> Result {
    double limit = kDefaultLimit;
    if (!c.argument.empty()) {
      auto s = seconds(c.argument);
      if (!s) return Failure{"seconds", inQuotes(c.argument)};
      limit = *s;
    }
    auto* web = c.engine.services().get<CountingWebClient>();
    // Without a counting client there are no requests to wait for.
    if (!web) return std::nullopt;
    runner.step(2);  // a component's first request, sent from its first routine step, counts too
    // A downloaded promotion picture is written (and a cached one decoded) off the main loop:
    // the pass that asked for it is done once that is back too.
    if (runUntil(runner, limit, [web] { return web->pending() == 0 && promo::passesRunning() == 0; }))
      return std::nullopt;
    return Failure{"the network settled within " + std::to_string(limit) + " s",
                   std::to_string(web->pending()) + " requests still out"};
  });

  table.emplace_back("focus-lost", [](ScriptRunner::Context& c) -> Result {
    c.engine.application().SetFocus(false);
    return std::nullopt;
  });

  table.emplace_back("focus-gained", [](ScriptRunner::Context& c) -> Result {
    c.engine.application().SetFocus(true);
    return std::nullopt;
  });

  // A full-screen advert (or the full-screen promotion) takes every touch: only its own
  // buttons can be clicked.
  if (const auto* standard = runner.find("click")) {
    // The handler is copied, so the wrapper keeps working whatever becomes of the runner's own
    // entry once this one takes the same name.
    auto click = *standard;
    table.emplace_back("click", [click](ScriptRunner::Context& c) -> Result {
      auto* sim = simulatorOf(c.engine);
      // AdOverlay counts as a cover only while the simulator has a full-screen advert up;
      // otherwise the promotion is tried, with or without a simulator.
      GameObject* cover = sim && sim->screen().fullScreen() ? c.engine.Find("AdOverlay") : nullptr;
      if (!cover) cover = c.engine.Find("InterstPromo");
      if (cover) {
        auto* target = c.engine.Find(c.argument);
        bool onCover = false;
        // Climbs from the target through its parents, starting with the target itself, so the
        // cover and everything below it may be clicked. A name that is not found leaves onCover
        // false and is refused too.
        for (auto* t = target ? &target->transform() : nullptr; t; t = t->parent())
          if (&t->gameObject() == cover) onCover = true;
        if (!onCover) return Failure{"an active clickable " + inQuotes(c.argument), "it under a full-screen advert"};
      }
      return click(c);
    });
  }
  return table;
}

}  // namespace ct::cli
