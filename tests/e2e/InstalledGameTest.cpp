/*
 * Builds a private install tree in a temporary folder and starts the game from there as a child
 * process, to check that it finds its data relative to its own location. SetUp() prepares the tree
 * and a short map script, run() starts the placed binary and gathers its exit code and output, and
 * playMap() plays that script through run(). A test may alter the tree between SetUp() and the
 * run, as the missing-data test does by deleting the data folder.
 */
#include <gtest/gtest.h>

#include "e2e/Process.h"
#include "runtime/Version.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

namespace fs = std::filesystem;

// The game laid out as `cmake --install` lays it out: PREFIX/games/courier-town and its data in
// PREFIX/share/courier-town, run from an empty folder without $COURIER_ASSETS.
class InstalledGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(prefix / "games");
    fs::create_directories(prefix / "share");
    fs::create_directories(empty);
    std::error_code linked;
    // A hard link saves copying the binary, but it cannot cross file systems. The error_code
    // overload reports that without throwing, so the copy below can take over.
    fs::create_hard_link(COURIER_BINARY, program, linked);
    if (linked) fs::copy_file(COURIER_BINARY, program);
    fs::copy(COURIER_ASSET_DIR, prefix / "share" / "courier-town", fs::copy_options::recursive);
    writeText(folder / "map.script", "scene LevelSelection\nexpect-scene LevelSelection\nclick BackButton\nframes 2\nexpect-scene MainMenu\n");
  }

  RunResult run(std::vector<std::string> args) {
    std::vector<std::string> all{program.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child gets a rebuilt environment without COURIER_ASSETS. A value inherited from the
    // developer's shell would let the game find its data without looking beside its own folder.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("COURIER_ASSETS=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The working directory changes in the child alone, so the test process keeps its own.
    posix_spawn_file_actions_addchdir_np(&actions, empty.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, (folder / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (folder / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    RunResult result;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      // A death by signal maps to 128 plus the signal number, so SIGKILL (9) gives 137 and cannot
      // pass for a normal 0, 1 or 2.
      result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = slurp(folder / "out.txt");
    result.err = slurp(folder / "err.txt");
    return result;
  }

  RunResult playMap() {
    return run({"--headless", "--offline", "--data-dir", (folder / "data").string(), "--script",
                (folder / "map.script").string()});
  }

  // Must stay the first member: the paths below are initialised from it in declaration order.
  TempDir folder;
  const fs::path prefix = folder / "prefix";
  const fs::path program = prefix / "games" / "courier-town";
  const fs::path empty = folder / "empty";
};

TEST_F(InstalledGameTest, VersionNamesTheGameAndItsVersion) {
  for (const char* flag : {"--version", "-V"}) {
    auto result = run({flag});
    EXPECT_EQ(result.exitCode, 0) << flag;
    EXPECT_EQ(result.out.rfind(std::string("Courier Town ") + versionNumber(), 0), 0u) << result.out;
    EXPECT_EQ(result.out, versionLine() + "\n");
  }
}

TEST_F(InstalledGameTest, FindsItsDataBesideItsOwnFolder) {
  auto result = playMap();
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(InstalledGameTest, WithoutItsDataItSaysWhereItLooked) {
  fs::remove_all(prefix / "share" / "courier-town");
  auto result = playMap();
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find((prefix / "share" / "courier-town").string()), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("not found"), std::string::npos) << result.err;
}

TEST_F(InstalledGameTest, LogDashMeansStandardError) {
  auto result = run({"--headless", "--offline", "--log", "-", "--data-dir", (folder / "data").string(), "--script",
                     (folder / "map.script").string()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("Internet Not Available...\n"), std::string::npos) << result.err;
  // A log taken as a file named "-" would have landed in the child's working directory.
  EXPECT_FALSE(fs::exists(empty / "-"));
}

}  // namespace
}  // namespace ct::test
