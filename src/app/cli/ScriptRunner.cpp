/*
 * Reads a script line by line, splits each line into a command word and its argument, and calls
 * the handler stored under that word. The constructor fills the table from the command groups, and
 * define can add to it or replace entries before a run. Handlers get the engine and output through
 * a Context and may call step to advance frames. The first failure ends the run, and the exit code
 * tells a failed expectation from a script that cannot be used.
 */
#include "app/cli/ScriptRunner.h"

#include <optional>
#include <ostream>

#include "app/cli/AdCommands.h"
#include "app/cli/FrontendCommands.h"
#include "app/cli/LevelCommands.h"
#include "app/cli/RunLog.h"
#include "app/cli/ScriptCommands.h"
#include "app/cli/ScriptLines.h"
#include "runtime/Engine.h"

namespace ct::cli {
namespace {

// A carriage return is dropped at the end only, which lets scripts with CRLF line ends work.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The command word and its argument; nothing for a blank or comment line.
std::optional<std::pair<std::string_view, std::string_view>> commandOf(std::string_view text) {
  // A hash starts a comment only when nothing but blanks stands before it: "print #1" has "print"
  // in front, so the hash stays in the argument.
  if (auto hash = text.find('#'); hash != std::string_view::npos && trim(text.substr(0, hash)).empty()) return std::nullopt;
  text = trim(text);
  if (text.empty()) return std::nullopt;
  const auto space = text.find_first_of(" \t");
  const std::string_view word = text.substr(0, space);
  const std::string_view argument = space == std::string_view::npos ? std::string_view{} : trim(text.substr(space));
  return std::pair{word, argument};
}

}  // namespace

void ScriptRunner::scan(const std::filesystem::path& script,
                        const std::function<void(std::string_view, std::string_view)>& each) {
  ScriptLines in;
  if (!in.open(script)) return;
  std::string raw;
  while (in.next(raw) == ScriptLines::Next::Line)
    if (auto command = commandOf(raw)) each(command->first, command->second);
}

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
  // define overwrites, so where two groups share a name the later group's handler is the one that
  // stays.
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
    writeLine(errors, script.string() + ": cannot be read");
    return 2;
  }
  const auto folder = script.parent_path();
  std::string raw;
  // The count rises for blank and comment lines too, because `continue` still runs ++line, so
  // messages give the line's true place in the file.
  for (int line = 1;; ++line) {
    const auto next = in.next(raw);
    if (next == ScriptLines::Next::End) break;
    const std::string where = script.string() + ":" + std::to_string(line) + ": ";
    if (next == ScriptLines::Next::TooLong) {
      writeLine(errors, where + "line longer than " + std::to_string(ScriptLines::kMaxLine) + " bytes");
      return 2;
    }
    if (next == ScriptLines::Next::Failed) {
      writeLine(errors, where + "cannot be read");
      return 2;
    }
    const auto command = commandOf(raw);
    if (!command) continue;
    const auto [word, argument] = *command;
    auto it = commands_.find(word);
    if (it == commands_.end()) {
      writeLine(errors, where + "unknown command '" + std::string(word) + "'");
      return 2;
    }
    // `argument` points into `raw`, which the next read overwrites; a handler that needs the text
    // after it returns must copy it.
    Context context{engine_, out_, argument, folder};
    if (auto failure = it->second(context)) {
      writeLine(errors, where + "expected " + failure->expected + ", got " + failure->got);
      return 1;
    }
    // A quit asked for by the game ends the script as a success, and the lines after it are not
    // run.
    if (engine_.application().quitRequested()) break;
  }
  return 0;
}

}  // namespace ct::cli
