/*
 * Starts the game binary as a child process, waits for it to end, and returns its exit code with
 * both output streams, which pass through files in a folder the caller supplies. Those files are
 * truncated at each start, so a result has to be taken from the returned strings and not from the
 * files after another run.
 */
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Slurp.h"

namespace ct::test {

extern "C" char** environ;

struct RunResult {
  // Stays -1 when the process could not be started.
  int exitCode = -1;
  std::string out, err;
};

// Runs the game binary to the end with its output captured in files.
inline RunResult runGame(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
  const auto outFile = scratch / "stdout.txt", errFile = scratch / "stderr.txt";
  std::vector<std::string> all{COURIER_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer into `all`, which must not change until the spawn is done.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  RunResult result;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = slurp(outFile);
  result.err = slurp(errFile);
  return result;
}

inline void writeText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p) << text;
}

}  // namespace ct::test
