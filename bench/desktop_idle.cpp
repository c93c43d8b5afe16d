// An idle window on the level map for a minute (COURIER_IDLE_SECONDS to change it) on a
// virtual display of its own (Xvfb, Mesa llvmpipe): frames a second, and the longest gap
// between two presented frames. The floor is the pacing alone: a loop that only sleeps
// to the same 60 a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "OnVirtualDisplay.h"
#include "app/cli/Options.h"
#include "app/cli/Session.h"
#include "app/desktop/DesktopApp.h"
#include "runtime/Engine.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

double idleSeconds() {
  const char* text = std::getenv("COURIER_IDLE_SECONDS");
  const double s = text ? std::atof(text) : 60.0;
  return s > 0 ? s : 60.0;
}

struct Gaps {
  double longest = 0;
  long long over20ms = 0, frames = 0, longestAt = 0;
  void add(double gap, long long frame) {
    if (gap > longest) longest = gap, longestAt = frame;
    over20ms += gap > 0.020;
    ++frames;
  }
  void report(benchmark::State& state, double seconds) const {
    state.counters["fps"] = static_cast<double>(frames) / seconds;
    state.counters["longest_ms"] = longest * 1000;
    state.counters["over_20ms"] = static_cast<double>(over20ms);
    state.counters["longest_at"] = static_cast<double>(longestAt);
  }
};

void IdleLevelMapWindow(benchmark::State& state) {
  const double seconds = idleSeconds();
  Gaps gaps;
  for (auto _ : state) {
    ct::test::TempDir data;
    ct::cli::Options options;
    options.dataDir = data.path();
    auto engine = ct::cli::startSession(options);
    ct::desktop::DesktopOptions desktop;
    desktop.maxFrames = static_cast<long long>(seconds * 60);
    Clock::time_point last{};
    desktop.onPresented = [&](long long frame) {
      const auto now = Clock::now();
      if (frame > 2) gaps.add(std::chrono::duration<double>(now - last).count(), frame);  // the first frames warm up
      last = now;
    };
    ct::desktop::runDesktop(*engine, desktop);
  }
  gaps.report(state, seconds);
}
BENCHMARK(IdleLevelMapWindow)->Iterations(1)->Unit(benchmark::kSecond);

void FloorPacedSleep(benchmark::State& state) {
  const double seconds = std::min(idleSeconds(), 10.0);
  Gaps gaps;
  for (auto _ : state) {
    auto next = Clock::now();
    auto last = next;
    for (long long i = 0; i < static_cast<long long>(seconds * 60); ++i) {
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
      const auto now = Clock::now();
      if (i > 0) gaps.add(std::chrono::duration<double>(now - last).count(), i);
      last = now;
    }
  }
  gaps.report(state, seconds);
}
BENCHMARK(FloorPacedSleep)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  return ct::bench::runOnVirtualDisplay(argc, argv);
}
