/*
 * Turns the command line into one action and an exit code. Options are parsed and checked first,
 * then the network is set up, and only then does the chosen command run. The window and any extra
 * script commands come from the Frontend passed in, so a build without a window shares this code.
 * Bad usage or missing data gives 2, and an exception from a command gives 3.
 */
#include "app/cli/Cli.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <mutex>

#include "app/cli/AdCommands.h"
#include "app/cli/Inspect.h"
#include "app/cli/Options.h"
#include "app/cli/ReplayCommand.h"
#include "app/cli/RunLog.h"
#include "app/cli/ScriptRunner.h"
#include "app/cli/Session.h"
#include "content/Assets.h"
#include "content/Scenes.h"
#include "platform/http/HttpTransfer.h"
#include "platform/notifications/LocalNotifications.h"
#include "runtime/Application.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/Version.h"

namespace ct::cli {
namespace {

std::filesystem::path dataFolder(const Options& options) {
  return options.dataDir.empty() ? defaultDataFolder() : options.dataDir;
}

// Debug log lines go to the file, one exact line each, flushed as written.
void logTo(const std::filesystem::path& file) {
  // Shared ownership keeps the stream open after this function returns, for as long as the sink
  // holds it.
  auto out = std::make_shared<std::ofstream>(file, std::ios::app);
  if (!*out) {
    std::cerr << file.string() << ": cannot be written; the debug log goes to standard error\n";
    return;
  }
  Log::setSink([out](LogLevel, std::string_view line) {
    *out << line << '\n';
    out->flush();
  });
}

int runHeadless(const Options& options, const Frontend& frontend) {
  // No name, or "-", leaves the log's sink as it is.
  if (!options.logFile.empty() && options.logFile != "-") logTo(options.logFile);
  // The lines the script will look for are known before the game writes its first.
  auto log = std::make_shared<RunLog>(std::cerr);
  ScriptRunner::scan(options.script, [&log](std::string_view command, std::string_view argument) {
    if (auto line = loggedLineOf(command, argument)) log->watch(std::move(*line));
  });
  auto engine = startSession(options);
  // The log commands look RunLog up in the services, so it must be there before the script runs.
  engine->services().set<RunLog>(log);
  awaitFirstScreen(*engine);
  // Declared after the engine it refers to, and so destroyed before it.
  ScriptRunner runner(*engine, std::cout);
  // Extra commands are added before run, so that the script can use them.
  if (frontend.extendScripts) frontend.extendScripts(runner);
  return runner.run(options.script, std::cerr);
}

// What the command line names must be there: a scene to open first, a folder for the data.
std::optional<std::string> refused(const Options& options) {
  if (!options.scene.empty()) {
    const auto names = firstSceneNames();
    if (std::find(names.begin(), names.end(), options.scene) == names.end()) {
      std::string list;
      for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
      return "no scene is named '" + options.scene + "'; the scenes are: " + list;
    }
  }
  std::error_code error;
  // A folder that does not exist yet is accepted; only an existing path of another kind is
  // refused. The error_code overloads matter because this runs outside main's try block, where an
  // exception would not be caught.
  if (!options.dataDir.empty() && std::filesystem::exists(options.dataDir, error) &&
      !std::filesystem::is_directory(options.dataDir, error))
    return "--data-dir " + options.dataDir.string() + " is not a folder";
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv, const Frontend& frontend) {
  Options options;
  if (auto error = parse(std::vector<std::string>(argv + 1, argv + argc), options)) {
    std::cerr << "courier-town: " << *error << "\n" << usage();
    return 2;
  }
  if (auto why = refused(options)) {
    writeLine(std::cerr, "courier-town: " + *why);
    return 2;
  }
  // Only these two commands are held back by missing game data; the others go ahead without this
  // check.
  if (options.command == Command::Play || options.command == Command::Headless)
    if (const std::string missing = assets::missingData(); !missing.empty()) {
      std::cerr << "courier-town: " << missing << "\n";
      return 2;
    }
  initNetwork();  // before any worker thread exists
  try {
    switch (options.command) {
      case Command::Help:
        std::cout << usage();
        return 0;
      case Command::Version:
        std::cout << versionLine() << "\n";
        return 0;
      case Command::Settings:
        return printSettings(dataFolder(options), std::cout, std::cerr);
      case Command::Progress:
        return printProgress(dataFolder(options), std::cout, std::cerr);
      case Command::Notifications:
        printNotifications(dataFolder(options), std::cout);
        return 0;
      case Command::Headless:
        return runHeadless(options, frontend);
      case Command::Replay:
        return replayRun(options, std::cout, std::cerr);
      case Command::Play:
        // An empty `play` means that the frontend brought no window.
        if (!frontend.play) {
          std::cerr << "courier-town: this build has no window; use --headless --script FILE\n";
          return 2;
        }
        return frontend.play(options);
    }
  } catch (const std::exception& e) {
    std::cerr << "courier-town: " << e.what() << "\n";
    return 3;
  }
  // Every case above returns, so this is reached only by a command value that none of them names.
  return 0;
}

}  // namespace ct::cli
