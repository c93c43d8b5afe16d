#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <random>

#include "e2e/Process.h"
#include "support/SavedProgress.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

class ScriptRunTest : public ::testing::Test {
 protected:
  // Made up front because some tests put files into the folder before the game has run.
  void SetUp() override { std::filesystem::create_directories(data); }

  // Each call overwrites test.script and log.txt but leaves the data folder alone, so a second
  // call sees the settings and progress of the first. The extra arguments go after the standard
  // ones.
  RunResult play(const std::string& script, std::vector<std::string> extra = {}) {
    writeText(scratch / "test.script", script);
    std::vector<std::string> args{"--headless", "--data-dir", data.string(), "--script",
                                  (scratch / "test.script").string(), "--log", (scratch / "log.txt").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runGame(args, scratch);
  }

  // Declared before the two paths, which are initialised from it.
  TempDir folder;
  const std::filesystem::path scratch = folder.path();
  const std::filesystem::path data = scratch / "data";
};

TEST_F(ScriptRunTest, ALevelButtonLeadsThroughLoadingIntoTheLevel) {
  auto run = play(R"(# the road from the map into a level
set Mode text Cofee
scene LevelSelection
expect-scene LevelSelection
click 1
frames 1
expect-scene Loading
wait 3.1
expect-scene MainScene
expect-setting CurrentLevel 1
expect-setting Complete 1
)");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // A second process reads the settings, so these values must have reached the disk and not just
  // the memory of the game that set them.
  auto settings = runGame({"settings", "--data-dir", data.string()}, scratch);
  EXPECT_NE(settings.out.find("CurrentLevel\tint\t1\n"), std::string::npos) << settings.out;
  EXPECT_NE(settings.out.find("Mode\ttext\tCofee\n"), std::string::npos);
  EXPECT_NE(settings.out.find("wallet:coins\t0\n"), std::string::npos);
}

TEST_F(ScriptRunTest, SavedProgressShowsOnTheMap) {
  // The saved stars are 3, 2, 1 and 0 for levels 1 to 4. Level 2 therefore shows Star2 but not
  // Star3, level 4 is the current one without a star, and level 5 is still locked.
  saveFourOpenLevels(data);
  auto run = play(R"(set Mode text Cofee
scene LevelSelection
expect-active 1/Star3
expect-active 2/Star2
expect-inactive 2/Star3
expect-active 3/Star1
expect-inactive 3/Star2
expect-active 4/CurrentLevel
expect-inactive 4/Star1
expect-active 5/Lock
expect-inactive 4/Lock
)");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  auto decoded = runGame({"progress", "--data-dir", data.string()}, scratch);
  // The text stops after the fourth entry, so the check does not depend on how many levels the
  // list holds.
  EXPECT_NE(decoded.out.find("Cofee_Free.dat: stars=[3,2,1,0,"), std::string::npos) << decoded.out;
}

// A mode outside the group table keeps its progress in a file named just ".dat".
TEST_F(ScriptRunTest, TheProgressListingShowsTheFileOfAnUnlistedMode) {
  auto run = play("set Mode text MultiPlayer\nscene LevelSelection\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(std::filesystem::exists(data / ".dat"));
  // Adds a second progress file, to show that the listing names both and puts ".dat" first.
  saveFourOpenLevels(data);
  auto decoded = runGame({"progress", "--data-dir", data.string()}, scratch);
  EXPECT_EQ(decoded.out.rfind(".dat: stars=[] levels=[] highScore=0", 0), 0u) << decoded.out;
  EXPECT_NE(decoded.out.find("\nCofee_Free.dat: stars=[3,2,1,0,"), std::string::npos) << decoded.out;
}

TEST_F(ScriptRunTest, AFailedExpectationStopsWithItsLine) {
  auto run = play("set Mode text Cofee\nscene LevelSelection\n\nexpect-scene MainMenu\nexpect-scene Never\n");
  EXPECT_EQ(run.exitCode, 1);
  const std::string where = (scratch / "test.script").string();
  // The blank third line still counts, which makes the failing line number 4. Comparing the whole
  // error text also proves that the run stopped there, since "expect-scene Never" would have added
  // a message of its own.
  EXPECT_EQ(run.err, where + ":4: expected scene \"MainMenu\", got scene \"LevelSelection\"\n");
}

TEST_F(ScriptRunTest, ScriptErrorsAreToldApart) {
  // A command the game does not know gives exit code 2, while a known command that cannot be
  // carried out gives 1.
  const std::vector<std::tuple<const char*, int, const char*>> cases = {
      {"fly away\n", 2, ":1: unknown command 'fly'"},
      {"click Nowhere\n", 1, ":1: expected an active clickable \"Nowhere\", got no such object"},
      {"set Mode int seven\n", 1, ":1: expected a whole number, got \"seven\""},
      {"scene Nowhere\n", 1, ":1: expected a registered scene, got \"Nowhere\""},
      // Not a time to wait: "nan" would pass at once, the others would never end.
      {"wait nan\n", 1, ":1: expected seconds, got \"nan\""},
      {"wait inf\n", 1, ":1: expected seconds, got \"inf\""},
      {"wait 1e300\n", 1, ":1: expected seconds, got \"1e300\""},
  };
  for (const auto& [script, code, message] : cases) {
    SCOPED_TRACE(script);
    auto run = play(script);
    EXPECT_EQ(run.exitCode, code);
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
}

// The first screen the game opens by itself never overrides a scene the script asked for.
TEST_F(ScriptRunTest, TheScriptsFirstSceneWins) {
  for (const char* name : {"Loading", "LevelSelection", "MainScene"}) {
    SCOPED_TRACE(name);
    auto run = play(std::string("scene ") + name + "\nexpect-scene " + name + "\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
  }
  // The script's scene also wins over one named on the command line.
  auto run = play("scene Loading\nexpect-scene Loading\n", {"--scene", "MainScene"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

// Only a regular file is a script: a folder is not one, and a FIFO would wait for a writer for ever.
TEST_F(ScriptRunTest, AScriptThatIsNoRegularFileCannotBeRead) {
  std::filesystem::create_directories(scratch / "folder.script");
  ASSERT_EQ(::mkfifo((scratch / "fifo.script").c_str(), 0600), 0);
  for (const char* name : {"folder.script", "fifo.script", "missing.script"}) {
    SCOPED_TRACE(name);
    const std::string script = (scratch / name).string();
    // Calls runGame() directly, because play() would write a regular file as its script.
    auto run = runGame({"--headless", "--data-dir", data.string(), "--script", script, "--log", "/dev/null"}, scratch);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, script + ": cannot be read\n");
  }
}

TEST_F(ScriptRunTest, LinesAreBoundedAndALeadingByteOrderMarkIsSkipped) {
  // "print " takes 6 bytes, so 65530 more make a line of exactly 65536, the longest one accepted.
  // The line end is not counted.
  const std::string longest(65536 - 6, 'x');
  // The byte order mark must not become part of the first command, and the last line has to run
  // although no line end follows it.
  auto run = play("\xEF\xBB\xBFprint first\nprint " + longest + "\nprint last");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "first\n" + longest + "\nlast\n");

  run = play("print one\n# fine\nprint " + longest + "y\nprint never\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "one\n");
  EXPECT_EQ(run.err, (scratch / "test.script").string() + ":3: line longer than 65536 bytes\n");

  // A huge line is refused without being read whole.
  run = play("print one\nprint " + std::string(8 << 20, 'z') + "\n");
  EXPECT_EQ(run.exitCode, 2);
  // The error is cut to 200 characters so that a failure cannot flood the test log with the 8 MiB
  // line.
  EXPECT_NE(run.err.find(":2: line longer than 65536 bytes"), std::string::npos) << run.err.substr(0, 200);
}

TEST_F(ScriptRunTest, ALockedLevelCannotBeClicked) {
  // The data folder is fresh, so no saved progress has opened level 2.
  auto run = play("set Mode text Cofee\nscene LevelSelection\nclick 2\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("got it not clickable"), std::string::npos) << run.err;
}

TEST_F(ScriptRunTest, DumpShowsTheTreeWithFlagsAndTexts) {
  auto run = play("set Mode text Stunt\nscene LevelSelection\ndump 2\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("2 [active] [not clickable]\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  Lock [active]\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  LevelNo [inactive] text=\"2\"\n"), std::string::npos) << run.out;
}

TEST_F(ScriptRunTest, BadCommandLinesAreRefused) {
  // In turn: headless without a script, an unknown option, a seed that is not a number, an option
  // without its value, and an empty folder name.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--headless"}, {"--bogus"}, {"--seed", "x", "--headless", "--script", "s"}, {"--data-dir"},
           {"--headless", "--script", "s", "--data-dir", ""}}) {
    auto run = runGame(args, scratch);
    EXPECT_EQ(run.exitCode, 2) << args[0];
    EXPECT_NE(run.err.find("usage:"), std::string::npos);
  }
  // The option comes before the command here, and the message must name the actual problem as
  // well.
  auto run = runGame({"--data-dir", "", "settings"}, scratch);
  EXPECT_NE(run.err.find("--data-dir needs a folder, got an empty name"), std::string::npos) << run.err;
}

// Commands that take a path and then numbers read the numbers from the end of the line.
TEST_F(ScriptRunTest, PathsBeforeNumbersMayHoldSpaces) {
  // "Sport Bike Turntable" holds spaces, and a drag may end in two numbers or three, so the path
  // cannot be taken as a fixed count of words. In expect-near two such paths follow each other
  // with no mark between them.
  auto run = play(R"(wait 1
click Agree
click Play
frames 2
drag Scooter Turntable 200 0
drag Sport Bike Turntable -50 10 4
expect-near Sport Bike Turntable Scooter Turntable 0.5
hold Mouse X 0.5
release Mouse X
)",
                  {"--offline"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // No split of these words names two active objects. The message then shows them divided after
  // the first word.
  run = play("expect-near Scooter Turntable Nowhere At All 1\n", {"--offline"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("expected active objects \"Scooter\" and \"Turntable Nowhere At All\", got a missing one"),
            std::string::npos)
      << run.err;
}

// A first scene that does not exist (or "Boot", which would only open itself again) is
// refused before any window opens, with the names that would do.
TEST_F(ScriptRunTest, AnUnknownFirstSceneIsRefusedWithTheSceneNames) {
  writeText(scratch / "test.script", "print started\n");
  const std::string script = (scratch / "test.script").string();
  for (const char* name : {"Nowhere", "Boot", "mainmenu"}) {
    for (bool headless : {true, false}) {
      SCOPED_TRACE(std::string(name) + (headless ? " headless" : " window"));
      std::vector<std::string> args{"--data-dir", data.string(), "--scene", name};
      if (headless) args.insert(args.end(), {"--headless", "--script", script});
      auto run = runGame(args, scratch);
      EXPECT_EQ(run.exitCode, 2);
      // Empty output shows that the script's print never ran, so the refusal came before the first
      // command.
      EXPECT_EQ(run.out, "");
      EXPECT_NE(run.err.find(std::string("no scene is named '") + name + "'; the scenes are: MainMenu, Customization, "),
                std::string::npos)
          << run.err;
      EXPECT_NE(run.err.find(", MainScene, TestDrive, "), std::string::npos) << run.err;
    }
  }
}

TEST_F(ScriptRunTest, ADataFolderThatIsAFileIsRefused) {
  writeText(scratch / "file", "not a folder");
  writeText(scratch / "test.script", "print started\n");
  const std::string file = (scratch / "file").string();
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--headless", "--script", (scratch / "test.script").string(), "--data-dir", file},
           {"settings", "--data-dir", file},
           {"progress", "--data-dir", file}}) {
    SCOPED_TRACE(args[0]);
    auto run = runGame(args, scratch);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "courier-town: --data-dir " + file + " is not a folder\n");
  }
  // The refusal must also leave the file as it was.
  EXPECT_EQ(slurp(scratch / "file"), "not a folder");
}

// Boot loaded again finds the adverts, promotions and event log of the first still alive.
TEST_F(ScriptRunTest, ASecondBootReusesWhatTheFirstKeptAlive) {
  auto run = play("scene Boot\nframes 3\nexpect-scene MainMenu\nscene Boot\nframes 3\nexpect-scene MainMenu\ndump\n",
                  {"--offline"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The added line end lets a name on the very first line match the search below too.
  const std::string out = "\n" + run.out;
  for (const char* name : {"Analytics", "Promotion", "FullScreenPromotion", "IconCrossPromo", "AdOverlay",
                           "AdsSequence", "Reader", "LinkNote"}) {
    SCOPED_TRACE(name);
    int roots = 0;
    // The name has to follow a line end directly, so indented children in the dump are not
    // counted, just roots. Stepping `at` forward by one keeps the search from finding the same
    // place again.
    for (std::size_t at = 0; (at = out.find(std::string("\n") + name + " [", at)) != std::string::npos; ++at) ++roots;
    EXPECT_EQ(roots, 1) << out.substr(0, 2000);
  }
}

TEST_F(ScriptRunTest, EveryRunChecksTheEventLogAndLogsTheGameStart) {
  auto run = play("frames 30\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The mediator and the advert reader write their own lines beside it.
  const std::string log = std::string("\n") + slurp(scratch / "log.txt");
  EXPECT_NE(log.find("\nAll Firebase dependencies: Available\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Could not resolve"), std::string::npos) << log;
  const std::string events = slurp(data / "analytics" / "events.jsonl");
  EXPECT_NE(events.find("\"name\":\"game_start\""), std::string::npos) << events;
}

TEST_F(ScriptRunTest, AnEventStoreThatCannotBeWrittenIsLoggedAndNoGameStartIsSent) {
  // A regular file with the folder's name keeps the game from creating the folder there.
  writeText(data / "analytics", "a file where the event folder should be");
  auto run = play("frames 30\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string log = std::string("\n") + slurp(scratch / "log.txt");
  EXPECT_NE(log.find("\nCould not resolve all Firebase dependencies: UnavailableMissing\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("All Firebase"), std::string::npos) << log;
  // The file in the way must not be replaced or written to.
  EXPECT_EQ(slurp(data / "analytics"), "a file where the event folder should be");
}

// A run killed after a random count of acknowledged writes keeps every one of them and leaves
// progress files that load. The writes go on around one play of the shortest level, whose
// payout and recorded result are the other writes a kill may come after or cut into.
TEST_F(ScriptRunTest, KillNineLosesNoAcknowledgedWrite) {
  // Each write is followed by a printed "ack" with its number, so an acknowledgement that reaches
  // the test proves that the write command before it had finished. The level is played after write
  // 19, about halfway through the 40.
  constexpr int kWrites = 40;
  std::string script = "set Mode text Cofee\nscene LevelSelection\n";
  for (int i = 0; i < kWrites; ++i) {
    script += "set storm" + std::to_string(i) + " int " + std::to_string(i) + "\nprint ack " + std::to_string(i) + "\n";
    if (i == 19)
      script += "set CurrentLevel int 1\nset Complete int 1\nscene MainScene\nwait 4\nclick Answer\nwait 1\nclick Start\n"
                "play-level 120\nclick Next\nframes 2\n";
  }
  writeText(scratch / "storm.script", script);
  // The fixed seed gives the same four kill points on each run of the test, so a failure can be
  // repeated. The rounds share one data folder, so later ones start from what a killed run left
  // behind.
  std::mt19937 random(7);
  for (int round = 0; round < 4; ++round) {
    // The child's standard output becomes the write end of this pipe. The parent has to close its
    // own copy of that end, or read() would keep waiting after the child is gone instead of
    // reporting the end.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(pipeFds[1], 1);
      ::close(pipeFds[0]);
      const std::string dataArg = data.string(), scriptArg = (scratch / "storm.script").string();
      ::execl(COURIER_BINARY, COURIER_BINARY, "--headless", "--offline", "--data-dir", dataArg.c_str(), "--script",
              scriptArg.c_str(), "--log", "/dev/null", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The remainder lies between 0 and 29, so the kill point is between 5 and 34. Even the latest
    // leaves writes 35 to 39 to come, which makes it likely that the game is still running when
    // the signal arrives.
    const int killAfter = 5 + static_cast<int>(random() % (kWrites - 10));
    int lastAck = -1;
    std::string buffer;
    char chunk[256];
    while (lastAck < killAfter) {
      ssize_t n = ::read(pipeFds[0], chunk, sizeof chunk);
      // The child has closed its output or reading failed. The signal check after the wait tells
      // whether the round still counts.
      if (n <= 0) break;
      buffer.append(chunk, static_cast<std::size_t>(n));
      // A read can end in the middle of a line, so complete lines are taken out and the rest waits
      // for the next chunk. One chunk may hold several acknowledgements, which can carry lastAck
      // past killAfter.
      for (auto nl = buffer.find('\n'); nl != std::string::npos; nl = buffer.find('\n')) {
        // Skips the four characters of "ack ", so "ack 12" gives 12.
        lastAck = std::stoi(buffer.substr(4, nl - 4));
        buffer.erase(0, nl + 1);
      }
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(pipeFds[0]);
    // A game that reached its own end was not interrupted, and the round would prove nothing about
    // a kill.
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the run ended by itself after write " << lastAck;

    auto settings = runGame({"settings", "--data-dir", data.string()}, scratch);
    // Checks up to and including the last acknowledgement read. Later writes may or may not have
    // been saved, and either is accepted.
    for (int i = 0; i <= lastAck; ++i)
      ASSERT_NE(settings.out.find("storm" + std::to_string(i) + "\tint\t" + std::to_string(i) + "\n"),
                std::string::npos)
          << "round " << round << ": acknowledged write " << i << " lost";
    auto progress = runGame({"progress", "--data-dir", data.string()}, scratch);
    // The kill may have come during the level's payout or the recording of its result, so the
    // progress files must still load as well.
    EXPECT_EQ(progress.out.find("fails to load"), std::string::npos) << progress.out;
  }
}

}  // namespace
}  // namespace ct::test
