#include "app/cli/LevelCommands.h"

#include <charconv>
#include <cmath>

#include "game/gameplay/LevelAutopilot.h"
#include "runtime/Engine.h"

namespace ct::cli {

std::vector<std::pair<std::string, ScriptRunner::Handler>> levelCommands(ScriptRunner& runner) {
  std::vector<std::pair<std::string, ScriptRunner::Handler>> table;
  table.emplace_back("play-level", [&runner](ScriptRunner::Context& c) -> std::optional<ScriptRunner::Failure> {
    double limit = 600;
    if (!c.argument.empty()) {
      auto [end, ec] = std::from_chars(c.argument.data(), c.argument.data() + c.argument.size(), limit);
      if (ec != std::errc{} || end != c.argument.data() + c.argument.size() || !(limit > 0 && limit <= 86400))
        return ScriptRunner::Failure{"seconds of game time", "\"" + std::string(c.argument) + "\""};
    }
    LevelAutopilot pilot(c.engine);
    // Game time: a pause or the fail window's stopped clock does not count.
    const double until = c.engine.time().time + limit;
    const double realLimit = c.engine.time().unscaledTime + limit * 4;
    while (c.engine.time().time < until && c.engine.time().unscaledTime < realLimit) {
      switch (pilot.step()) {
        case LevelAutopilot::Outcome::Completed:
        case LevelAutopilot::Outcome::Failed:
          return std::nullopt;
        case LevelAutopilot::Outcome::NoLevel:
          return ScriptRunner::Failure{"a delivery level", "no level controller"};
        case LevelAutopilot::Outcome::Playing:
          break;
      }
      runner.step(1);
    }
    return ScriptRunner::Failure{"the completion or fail window within " + std::string(c.argument.empty() ? "600" : c.argument) +
                                     " seconds",
                                 "neither"};
  });
  return table;
}

}  // namespace ct::cli
