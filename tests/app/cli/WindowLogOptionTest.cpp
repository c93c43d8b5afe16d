/*
 * Starts the real game binary in a window on a private X display and polls its log file until two
 * start-up lines have appeared. The game is expected to be still running then, and the test ends
 * it with a signal.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/XvfbServer.h"
#include "support/TempDir.h"
#include "support/Slurp.h"

extern "C" char** environ;

namespace ct::test {
namespace {

// The game in a window sends its debug log to --log FILE, as the headless runner does.
TEST(WindowLogOption, TheLogFileGetsTheWholeDebugLog) {
  // A driver already chosen in the environment is kept. The child gets this variable, and the
  // DISPLAY that start() sets, through environ.
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  XvfbServer display;
  std::string error;
  ASSERT_TRUE(display.start(error)) << error;
  TempDir folder;
  const auto log = folder / "log.txt";
  std::vector<std::string> args{COURIER_BINARY, "--offline", "--data-dir", (folder / "data").string(), "--log",
                                log.string()};
  // The pointers lead into the strings of args, so args must stay unchanged until the spawn. The
  // null entry ends the list.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::string written;
  int status = 0;
  bool exited = false;
  // Ends when both lines are there, when the game exits, or after 30 seconds. The file is read
  // afresh on each pass because the game is still appending to it.
  while (std::chrono::steady_clock::now() < deadline) {
    written = slurp(log);
    // The two lines come from different start-up steps, in either order.
    if (written.find("All Firebase dependencies: Available\n") != std::string::npos &&
        written.find("Internet Not Available...\n") != std::string::npos)
      break;
    // A successful waitpid reaps the child, after which its pid may be reused. The exited flag
    // keeps the code below from signalling it.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      exited = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!exited) {
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
  }
  EXPECT_FALSE(exited) << "the window closed by itself, status " << status;
  EXPECT_NE(written.find("Internet Not Available...\n"), std::string::npos) << written;
  EXPECT_NE(written.find("All Firebase dependencies: Available\n"), std::string::npos) << written;
}

}  // namespace
}  // namespace ct::test
