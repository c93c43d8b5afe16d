/*
 * Provides the command that plays a level by autopilot. Each round checks the optional stop path,
 * lets the delivery autopilot act, falls back to the parking autopilot when there is no delivery
 * level, and then runs one frame. Winning and losing both end the command successfully; it fails
 * on a bad time, on a scene with neither kind of level, or when time runs out.
 */
#include "app/cli/LevelCommands.h"

#include <charconv>
#include <cmath>

#include "game/gameplay/LevelAutopilot.h"
#include "game/gameplay/ParkingAutopilot.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct::cli {

std::vector<std::pair<std::string, ScriptRunner::Handler>> levelCommands(ScriptRunner& runner) {
  std::vector<std::pair<std::string, ScriptRunner::Handler>> table;
  table.emplace_back("play-level", [&runner](ScriptRunner::Context& c) -> std::optional<ScriptRunner::Failure> {
    // play-level [SECONDS] [until PATH]: PATH active ends the drive early (a cut-scene for a picture).
    std::string_view args = c.argument, stopAt;
    // "120 until Canvas/Win" leaves "120" as the time and "Canvas/Win" as the stop path; 6 is the
    // length of "until ". The spaces before it are trimmed, as the number must fill its text
    // exactly.
    if (auto at = args.find("until "); at != std::string_view::npos) {
      stopAt = args.substr(at + 6);
      args = args.substr(0, at);
      while (!args.empty() && args.back() == ' ') args.remove_suffix(1);
    }
    double limit = 600;
    if (!args.empty()) {
      auto [end, ec] = std::from_chars(args.data(), args.data() + args.size(), limit);
      // The range is tested as a negated condition so that NaN, which fails every comparison, is
      // refused too.
      if (ec != std::errc{} || end != args.data() + args.size() || !(limit > 0 && limit <= 86400))
        return ScriptRunner::Failure{"seconds of game time", std::string(1, '"').append(args).append(1, '"')};
    }
    LevelAutopilot pilot(c.engine);
    ParkingAutopilot parking(c.engine);
    // Game time: a pause or the fail window's stopped clock does not count.
    const double until = c.engine.time().time + limit;
    // Unscaled time bounds the loop when the game clock stands still: the default 600 s allows at
    // most 2400 s.
    const double realLimit = c.engine.time().unscaledTime + limit * 4;
    while (c.engine.time().time < until && c.engine.time().unscaledTime < realLimit) {
      if (!stopAt.empty() && c.engine.Find(stopAt)) return std::nullopt;
      switch (pilot.step()) {
        case LevelAutopilot::Outcome::Completed:
        case LevelAutopilot::Outcome::Failed:
          return std::nullopt;
        case LevelAutopilot::Outcome::NoLevel:
          // Not a delivery level: perhaps a parking one.
          switch (parking.step()) {
            case ParkingAutopilot::Outcome::Won:
            case ParkingAutopilot::Outcome::Lost:
              return std::nullopt;
            case ParkingAutopilot::Outcome::NoLevel:
              return ScriptRunner::Failure{"a delivery or parking level", "no level controller"};
            case ParkingAutopilot::Outcome::Playing:
              break;
          }
          break;
        case LevelAutopilot::Outcome::Playing:
          break;
      }
      runner.step(1);
    }
    // The "600" repeats the default limit above and has to change with it.
    return ScriptRunner::Failure{"the completion or fail window within " + std::string(args.empty() ? "600" : args) +
                                     " seconds",
                                 "neither"};
  });
  return table;
}

}  // namespace ct::cli
