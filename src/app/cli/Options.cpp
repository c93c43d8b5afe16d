/*
 * Turns the command line into Options. A first word may choose a subcommand; the remaining
 * arguments are then read from left to right, either as plain flags or as options whose value is
 * the next word. The first problem ends the parse with its error text, leaving the fields set so
 * far as they are, so the caller should use the options only when nothing is returned.
 */
#include "app/cli/Options.h"

#include <charconv>
#include <functional>
#include <map>

namespace ct::cli {

// Kept by hand: an option added to parse appears here only if its line is added as well.
const char* usage() {
  return "usage:\n"
         "  courier-town [--data-dir DIR] [--scene NAME] [common options]        play in a window\n"
         "  courier-town --headless --script FILE [--data-dir DIR] [--scene NAME]\n"
         "               [--seed N] [--log FILE] [common options]              run a script\n"
         "  courier-town settings --data-dir DIR        every saved key, then the wallet\n"
         "  courier-town progress --data-dir DIR        each progress file, decoded\n"
         "  courier-town notifications --data-dir DIR   pending local notifications\n"
         "  courier-town replay FILE [--data-dir DIR]   plays a recorded run again; 0 when it\n"
         "                                             reaches the recorded result, 1 when not\n"
         "  courier-town --version                      the name and version\n"
         "common options: --offline  --url-opener PROGRAM  --analytics-url URL  --app-id ID\n"
         "                --ads-url BASE  --ad-sim FILE\n";
}

std::optional<std::string> parse(const std::vector<std::string>& args, Options& options) {
  std::size_t i = 0;
  static const std::map<std::string, Command, std::less<>> subcommands = {
      {"settings", Command::Settings},
      {"progress", Command::Progress},
      {"notifications", Command::Notifications},
      {"replay", Command::Replay}};
  // Only the first argument is looked up as a subcommand. The same word further on is an unknown
  // argument.
  if (!args.empty())
    if (auto it = subcommands.find(args[0]); it != subcommands.end()) {
      options.command = it->second;
      ++i;
    }
  if (options.command == Command::Replay) {
    // FILE must follow directly. A word starting with "--" is taken for an option, so "replay
    // --offline" reports the missing file.
    if (i >= args.size() || args[i].starts_with("--")) return "replay needs the FILE of a recorded run";
    options.replayFile = args[i++];
  }

  using Setter = std::function<std::optional<std::string>(const std::string&)>;
  // Makes a setter that writes into one field of the caller's options and never fails. It holds a
  // reference, so the table below is built anew for each call, while the subcommand table can be
  // static.
  auto text = [](std::string& field) { return Setter([&field](const std::string& v) {
                                          field = v;
                                          return std::optional<std::string>();
                                        }); };
  auto path = [](std::filesystem::path& field) { return Setter([&field](const std::string& v) {
                                                  field = v;
                                                  return std::optional<std::string>();
                                                }); };
  const std::map<std::string, Setter, std::less<>> valued = {
      {"--data-dir", [&options](const std::string& v) -> std::optional<std::string> {
         // An empty name would quietly mean the default folder.
         if (v.empty()) return "--data-dir needs a folder, got an empty name";
         options.dataDir = v;
         return std::nullopt;
       }},
      {"--scene", text(options.scene)},
      {"--log", path(options.logFile)},
      {"--script", path(options.script)},
      {"--url-opener", text(options.urlOpener)},
      {"--analytics-url", text(options.analyticsUrl)},
      {"--app-id", text(options.appId)},
      {"--ads-url", text(options.adsUrl)},
      {"--ad-sim", path(options.adSim)},
      {"--seed", [&options](const std::string& v) -> std::optional<std::string> {
         // The whole value must be an unsigned number: "-1", "12abc" and a number too large for
         // unsigned are all refused. The seed is stored only after that check, so 0 given
         // explicitly stays distinct from no seed.
         unsigned seed = 0;
         auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
         if (ec != std::errc{} || end != v.data() + v.size()) return "--seed needs a whole number, got '" + v + "'";
         options.seed = seed;
         return std::nullopt;
       }}};

  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--headless") {
      // Changes only the default command, so a subcommand, --help or --version already chosen is
      // kept.
      if (options.command == Command::Play) options.command = Command::Headless;
    } else if (arg == "--offline") {
      options.offline = true;
    } else if (arg == "--help" || arg == "-h") {
      // Replaces any command chosen before, and of --help and --version the later one wins.
      // Parsing still goes on, so a bad argument after it is reported.
      options.command = Command::Help;
    } else if (arg == "--version" || arg == "-V") {
      options.command = Command::Version;
    } else if (auto it = valued.find(arg); it != valued.end()) {
      // The next word is taken as the value whatever it looks like, and ++i keeps the loop from
      // reading it again as an option.
      if (i + 1 >= args.size()) return arg + " needs a value";
      if (auto error = it->second(args[++i])) return error;
    } else {
      return "unknown argument '" + arg + "'";
    }
  }
  // Checked after the loop because --script may stand before or after --headless. A --help after
  // --headless has replaced the command by now and needs no script.
  if (options.command == Command::Headless && options.script.empty()) return "--headless needs --script FILE";
  return std::nullopt;
}

}  // namespace ct::cli
