#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ct {
class Engine;
}

namespace ct::cli {

// Runs a script of one command a line against the engine, stepping frames of exactly
// 1/60 s. A failed expectation stops the run: `FILE:LINE: expected ..., got ...`.
class ScriptRunner {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  struct Failure {
    std::string expected, got;
  };
  struct Context {
    Engine& engine;
    std::ostream& out;
    std::string_view argument;  // the rest of the line after the command word
    const std::filesystem::path& scriptFolder;
  };
  // Returns a failure, or nothing when the command did its work.
  using Handler = std::function<std::optional<Failure>(Context&)>;

  ScriptRunner(Engine& engine, std::ostream& out);

  // Adds or replaces a command (e.g. "screenshot" from the desktop front end).
  void define(std::string name, Handler handler);
  // The command's handler, or nullptr.
  const Handler* find(std::string_view name) const;
  // 0 when every line passed, 1 on a failed expectation, 2 for an unreadable or malformed script.
  // Each message goes to `errors` in one write.
  int run(const std::filesystem::path& script, std::ostream& errors);
  // Each command line of the script with its argument, without running anything; stops
  // quietly where the script cannot be read further (`run` says why).
  static void scan(const std::filesystem::path& script,
                   const std::function<void(std::string_view command, std::string_view argument)>& each);
  void step(int frames);

 private:
  Engine& engine_;
  std::ostream& out_;
  std::map<std::string, Handler, std::less<>> commands_;
};

}  // namespace ct::cli
