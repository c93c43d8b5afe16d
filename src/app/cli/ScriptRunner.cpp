#include "app/cli/ScriptRunner.h"

#include <optional>
#include <ostream>

#include "app/cli/AdCommands.h"
#include "app/cli/FrontendCommands.h"
#include "app/cli/LevelCommands.h"
#include "app/cli/ScriptCommands.h"
#include "app/cli/ScriptLines.h"
#include "runtime/Engine.h"

namespace ct::cli {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
  for (auto& [name, handler] : standardCommands(*this)) define(name, handler);
  for (auto& [name, handler] : frontendCommands(*this)) define(name, handler);
  for (auto& [name, handler] : driveCommands(*this)) define(name, handler);
  for (auto& [name, handler] : adCommands(*this)) define(name, handler);
  for (auto& [name, handler] : levelCommands(*this)) define(name, handler);
}

const ScriptRunner::Handler* ScriptRunner::find(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

void ScriptRunner::define(std::string name, Handler handler) { commands_[std::move(name)] = std::move(handler); }

void ScriptRunner::step(int frames) {
  for (int i = 0; i < frames; ++i) engine_.Step(kFrame);
}

int ScriptRunner::run(const std::filesystem::path& script, std::ostream& errors) {
  ScriptLines in;
  if (!in.open(script)) {
    errors << script.string() << ": cannot be read\n";
    return 2;
  }
  const auto folder = script.parent_path();
  std::string raw;
  for (int line = 1;; ++line) {
    const auto next = in.next(raw);
    if (next == ScriptLines::Next::End) break;
    if (next == ScriptLines::Next::TooLong) {
      errors << script.string() << ":" << line << ": line longer than " << ScriptLines::kMaxLine << " bytes\n";
      return 2;
    }
    if (next == ScriptLines::Next::Failed) {
      errors << script.string() << ":" << line << ": cannot be read\n";
      return 2;
    }
    std::string_view text = raw;
    if (auto hash = text.find('#'); hash != std::string_view::npos && trim(text.substr(0, hash)).empty()) continue;
    text = trim(text);
    if (text.empty()) continue;
    const auto space = text.find_first_of(" \t");
    const std::string_view word = text.substr(0, space);
    const std::string_view argument = space == std::string_view::npos ? std::string_view{} : trim(text.substr(space));
    auto it = commands_.find(word);
    if (it == commands_.end()) {
      errors << script.string() << ":" << line << ": unknown command '" << word << "'\n";
      return 2;
    }
    Context context{engine_, out_, argument, folder};
    if (auto failure = it->second(context)) {
      errors << script.string() << ":" << line << ": expected " << failure->expected << ", got " << failure->got
             << "\n";
      return 1;
    }
    if (engine_.application().quitRequested()) break;
  }
  return 0;
}

}  // namespace ct::cli
