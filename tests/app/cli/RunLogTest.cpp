/*
 * Checks that log lines and script failures leave in whole pieces, and that RunLog remembers just
 * the lines it was told to watch. Both tests put a Writes buffer behind an ostream and compare the
 * list of writes it received, which joined text could not show.
 */
#include "app/cli/RunLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <streambuf>

#include "app/cli/ScriptRunner.h"
#include "app/cli/Session.h"
#include "runtime/Engine.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

// Keeps each write it is given apart, as separate write calls reach a terminal.
class Writes : public std::streambuf {
 public:
  std::vector<std::string> pieces;

 protected:
  // Reports all n characters as taken, so the stream sees no failure and does not retry the rest.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pieces.emplace_back(s, static_cast<std::size_t>(n));
    return n;
  }
  // No buffer is set up, so a character put singly arrives here and becomes a piece of its own. A
  // line written in parts therefore shows as several pieces.
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) pieces.emplace_back(1, static_cast<char>(c));
    return c;
  }
};

TEST(RunLog, KeepsTheWatchedLinesOnlyAndWritesEachLineWhole) {
  Writes writes;
  std::ostream errors(&writes);
  // The sink is global, so the earlier one is kept and put back once the inner block has destroyed
  // the RunLog.
  auto previous = Log::setSink(nullptr);
  {
    cli::RunLog log(errors);
    log.watch("Level 2 unlocked");
    log.watch("never written");
    Log::info("Level 1 started");
    Log::info("Level 2 unlocked");
    EXPECT_TRUE(log.seen("Level 2 unlocked"));
    EXPECT_FALSE(log.seen("never written"));
    EXPECT_FALSE(log.seen("Level 1 started")) << "a line the script does not look for is not kept";
  }
  Log::setSink(std::move(previous));
  // Each newline is in the same piece as its text, and watching a line does not write it.
  EXPECT_EQ(writes.pieces, (std::vector<std::string>{"Level 1 started\n", "Level 2 unlocked\n"}));
}

// A failure goes out in one write, so a line another thread logs meanwhile cannot split it.
TEST(RunLog, AScriptFailureIsOneWrite) {
  TempDir folder;
  cli::Options options;
  options.command = cli::Command::Headless;
  options.dataDir = folder / "data";
  options.offline = true;
  auto engine = cli::startSession(options);
  std::ostringstream out;
  cli::ScriptRunner runner(*engine, out);
  const auto script = folder / "test.script";
  // The first command passes and the second fails, hence the ":2:" in the expected message.
  std::ofstream(script) << "frames 1\nexpect-scene Nowhere\n";
  Writes writes;
  std::ostream errors(&writes);
  EXPECT_EQ(runner.run(script, errors), 1);
  EXPECT_EQ(writes.pieces,
            std::vector<std::string>{script.string() + ":2: expected scene \"Nowhere\", got scene \"MainMenu\"\n"});
}

}  // namespace
}  // namespace ct::test
