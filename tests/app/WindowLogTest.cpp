/*
 * Checks where the window's log lines end up: the state folder, a chosen file or standard error.
 * run() redirects descriptor 2 to a file, routes the log, writes one info line and one warning,
 * and returns what reached the terminal. The sink and descriptor 2 belong to the whole process, so
 * both are put back after use.
 */
#include <fcntl.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "app/desktop/WindowLog.h"
#include "runtime/Log.h"
#include "support/TempDir.h"
#include "support/Slurp.h"

namespace ct::test {
namespace {

namespace fs = std::filesystem;

// Standard error goes to a file while it lives; `text()` reads what was written.
class StderrToFile {
 public:
  // Flushing first sends text already buffered to the old target. The duplicate in saved_ is what
  // restore() later puts back on descriptor 2.
  explicit StderrToFile(fs::path file) : file_(std::move(file)) {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    ::close(fd);
  }
  ~StderrToFile() { restore(); }
  std::string text() {
    restore();
    return slurp(file_);
  }

 private:
  // Runs from text() and again from the destructor; the -1 in saved_ turns the second call into a
  // no-op.
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  fs::path file_;
  int saved_ = -1;
};

class WindowLogTest : public ::testing::Test {
 protected:
  // Covers a test that ends before run() has reset the sink.
  void TearDown() override { Log::setSink(nullptr); }

  // One run of the window's log: an info line and a warning.
  std::string run(const fs::path& option, const std::string& tag) {
    // The redirection comes before the routing, so whatever the routing itself prints is caught
    // too.
    StderrToFile terminal(folder / "terminal.txt");
    desktop::routeWindowLog(option, state);
    Log::info("info " + tag);
    Log::warning("warning " + tag);
    Log::setSink(nullptr);
    return terminal.text();
  }

  // Declared before state, whose path is built from it. The state folder itself is not created
  // here.
  TempDir folder;
  const fs::path state = folder / "state" / "courier-town";
};

TEST_F(WindowLogTest, EveryLineGoesToTheStateFileAndOnlyWarningsToTheTerminal) {
  EXPECT_EQ(run({}, "first"), "warning first\n");
  EXPECT_EQ(slurp(state / "log.txt"), "info first\nwarning first\n");
}

TEST_F(WindowLogTest, TheLastTwoRunsAreKept) {
  run({}, "one");
  run({}, "two");
  run({}, "three");
  EXPECT_EQ(slurp(state / "log.txt"), "info three\nwarning three\n");
  EXPECT_EQ(slurp(state / "log.old.txt"), "info two\nwarning two\n");
  // Two entries after three runs: the log of run "one" is gone, not kept under a further name.
  EXPECT_EQ(std::distance(fs::directory_iterator(state), fs::directory_iterator()), 2);
}

TEST_F(WindowLogTest, TheLogOptionSendsEverythingToItsFileOrToStandardError) {
  EXPECT_EQ(run(folder / "chosen.txt", "file"), "");
  EXPECT_EQ(slurp(folder / "chosen.txt"), "info file\nwarning file\n");
  EXPECT_EQ(run("-", "terminal"), "info terminal\nwarning terminal\n");
  EXPECT_FALSE(fs::exists(state / "log.txt"));
}

TEST_F(WindowLogTest, AStateFolderThatCannotBeWrittenLeavesWarningsOnTheTerminal) {
  fs::create_directories(state.parent_path());
  // The temporary stream closes at the end of the statement, leaving a plain file at the path
  // where the log's folder would go.
  std::ofstream(state) << "a file where the folder should be";
  // Searches instead of comparing the whole text, so other output next to the warning is allowed.
  EXPECT_NE(run({}, "lost").find("warning lost\n"), std::string::npos);
}

}  // namespace
}  // namespace ct::test
