// From process start to the first frame on screen, for the real start-up path of `./run`:
// a session on a fresh data folder (engine, services, scenes, "Boot") and the window
// showing its first frame, on a virtual display of its own (Xvfb, Mesa llvmpipe). The
// floor is the same process started and ended at once.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "OnVirtualDisplay.h"
#include "app/cli/Options.h"
#include "app/cli/Session.h"
#include "app/desktop/DesktopApp.h"
#include "runtime/Engine.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

std::string self;

double monotonicSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs this program again with `mode`; returns the child's reported moment minus the spawn moment.
double spawnAndTime(const char* mode, const std::string& dataDir) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const char* argv[] = {self.c_str(), mode, dataDir.c_str(), nullptr};
  pid_t pid = 0;
  const double started = monotonicSeconds();
  const int failed = posix_spawn(&pid, self.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string reply;
  char buffer[64];
  for (ssize_t n; !failed && (n = read(out[0], buffer, sizeof buffer)) > 0;) reply.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  if (!failed) waitpid(pid, &status, 0);
  if (failed || reply.empty()) return -1;
  return std::strtod(reply.c_str(), nullptr) - started;
}

int child(const char* mode, const char* dataDir) {
  if (std::strcmp(mode, "--exit") == 0) {
    std::printf("%.9f\n", monotonicSeconds());
    return 0;
  }
  ct::cli::Options options;
  options.dataDir = dataDir;
  auto engine = ct::cli::startSession(options);
  ct::desktop::DesktopOptions desktop;
  desktop.maxFrames = 1;
  desktop.onPresented = [](long long) {
    std::printf("%.9f\n", monotonicSeconds());
    std::fflush(stdout);
  };
  return ct::desktop::runDesktop(*engine, desktop);
}

void measure(benchmark::State& state, const char* mode) {
  for (auto _ : state) {
    ct::test::TempDir data;
    const double seconds = spawnAndTime(mode, data.path().string());
    if (seconds < 0) {
      state.SkipWithError("the child did not report");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

void StartToFirstFrame(benchmark::State& state) { measure(state, "--first-frame"); }
BENCHMARK(StartToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void FloorStartAndExit(benchmark::State& state) { measure(state, "--exit"); }
BENCHMARK(FloorStartAndExit)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && (std::strcmp(argv[1], "--first-frame") == 0 || std::strcmp(argv[1], "--exit") == 0))
    return child(argv[1], argv[2]);
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return 1;
  self.assign(path, static_cast<std::size_t>(n));
  return ct::bench::runOnVirtualDisplay(argc, argv);
}
