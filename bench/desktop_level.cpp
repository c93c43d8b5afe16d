// Cost of drawing the delivery level at 1280x720 off screen (llvmpipe where there is no
// graphics card), and a minute of riding by autopilot, each frame stepped and drawn, with
// its worst frame. Beside them the floor: a frame that only clears and waits for the card.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/desktop/Renderer.h"
#include "game/gameplay/LevelAutopilot.h"

#include "LevelGame.h"
#include "OffscreenBench.h"

namespace {

using ct::bench::kFrame;
using ct::bench::offscreen;

// Level 12 of "Cofee" on the bike, just after "Start".
struct Level : ct::bench::LevelGame {
  Level() {
    startRiding();
    frames(60);
  }
};

void DrawLevel(benchmark::State& state) {
  Level level;
  ct::bench::warmUp(*level.engine);
  auto& renderer = offscreen().renderer();
  offscreen().makeCurrent();
  ct::bench::ProcessCpuPerFrame cpu;
  for (auto _ : state) {
    renderer.draw(*level.engine, 1280, 720);
    glFinish();
  }
  cpu.report(state);
  state.counters["shapes"] = static_cast<double>(renderer.counts().shapes);
  state.counters["triangles"] = static_cast<double>(renderer.counts().triangles);
  state.counters["draws"] = static_cast<double>(renderer.counts().sceneDrawCalls);
}
BENCHMARK(DrawLevel)->Unit(benchmark::kMillisecond);

// A minute of riding: each iteration is a whole minute (3600 frames stepped and drawn); the
// counters give the worst frame and the mean, in milliseconds of wall time.
void MinuteOfRiding(benchmark::State& state) {
  double worst = 0, total = 0;
  int frames = 0;
  for (auto _ : state) {
    Level level;
    ct::bench::warmUp(*level.engine);
    auto& renderer = offscreen().renderer();
    offscreen().makeCurrent();
    ct::LevelAutopilot pilot(*level.engine);
    for (int i = 0; i < 3600; ++i) {
      const auto begin = std::chrono::steady_clock::now();
      if (pilot.step() != ct::LevelAutopilot::Outcome::Playing) {
        level.click("Restart");
        level.frames(1);
      }
      level.engine->Step(kFrame);
      renderer.draw(*level.engine, 1280, 720);
      glFinish();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
      worst = std::max(worst, ms);
      total += ms;
      ++frames;
    }
  }
  state.counters["worst_ms"] = worst;
  state.counters["mean_ms"] = frames ? total / frames : 0;
}
BENCHMARK(MinuteOfRiding)->Unit(benchmark::kSecond)->Iterations(1);

void FloorClearFrame(benchmark::State& state) {
  Level level;
  ct::bench::clearFramesOnly(state, *level.engine);
}
BENCHMARK(FloorClearFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
