// Cost of drawing the delivery level at 1280x720 off screen (llvmpipe where there is no
// graphics card), and a minute of riding by autopilot, each frame stepped and drawn, with
// its worst frame. Beside them the floor: a frame that only clears and waits for the card.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "app/desktop/Framebuffer.h"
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

// What anti-aliased edges would cost: the same frame into a framebuffer of 4 samples a
// pixel, resolved into the picture.
void DrawLevelMultisampled(benchmark::State& state) {
  Level level;
  ct::bench::warmUp(*level.engine);
  auto& renderer = offscreen().renderer();
  offscreen().makeCurrent();
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  ct::desktop::Framebuffer multisampled;
  if (!multisampled.bind(1280, 720, 4)) {
    state.SkipWithError("no multisampled framebuffer");
    return;
  }
  ct::bench::ProcessCpuPerFrame cpu;
  for (auto _ : state) {
    multisampled.bind(1280, 720, 4);
    renderer.draw(*level.engine, 1280, 720);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    glBlitFramebuffer(0, 0, 1280, 720, 0, 0, 1280, 720, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glFinish();
  }
  cpu.report(state);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}
BENCHMARK(DrawLevelMultisampled)->Unit(benchmark::kMillisecond);

// The CPU side of a riding frame, nothing drawn: the game's frame with its physics, then the
// renderer's preparation (its scene cache brought up to date, the UI graph collected once,
// the frame's signature). The autopilot rides; a finished level starts again untimed.
void CpuSideOfARidingFrame(benchmark::State& state) {
  Level level;
  ct::bench::warmUp(*level.engine);
  auto& renderer = offscreen().renderer();
  offscreen().makeCurrent();
  auto pilot = std::make_unique<ct::LevelAutopilot>(*level.engine);
  const std::uint64_t hierarchyBefore = level.engine->hierarchyVersion();
  for (auto _ : state) {
    if (pilot->step() != ct::LevelAutopilot::Outcome::Playing) {
      state.PauseTiming();
      level.click("Restart");
      level.frames(2);
      pilot = std::make_unique<ct::LevelAutopilot>(*level.engine);
      state.ResumeTiming();
    }
    level.engine->Step(kFrame);
    benchmark::DoNotOptimize(renderer.prepare(*level.engine, 1280, 720));
  }
  state.counters["objects"] = static_cast<double>(level.engine->objectCount());
  // How often the hierarchy changed, and how often the scene cache was rebuilt, a frame.
  const double frames = static_cast<double>(state.iterations());
  state.counters["hierarchy_changes"] = static_cast<double>(level.engine->hierarchyVersion() - hierarchyBefore) / frames;
  renderer.draw(*level.engine, 1280, 720);
  state.counters["cache_rebuilds"] = static_cast<double>(renderer.counts().sceneRebuilds) / frames;
}
BENCHMARK(CpuSideOfARidingFrame)->Unit(benchmark::kMillisecond)->Iterations(1800);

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
