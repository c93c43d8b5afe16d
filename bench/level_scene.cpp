// The delivery level headless: building "MainScene" (the town, 35 level records, vehicles,
// windows), loading it again over itself, tearing it down, and one frame of a level while the
// autopilot rides, each beside its floor.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelAutopilot.h"

#include "LevelGame.h"

namespace {

using ct::bench::kFrame;
using Game = ct::bench::LevelGame;

// Loaded again over itself (teardown and build): the frame that loads it and the one where it starts.
void BuildMainScene(benchmark::State& state) {
  Game game;
  for (auto _ : state) {
    game.engine->scenes().LoadScene("MainScene");
    game.frames(2);
  }
  state.counters["objects"] = static_cast<double>(game.engine->objectCount());
}
BENCHMARK(BuildMainScene)->Unit(benchmark::kMillisecond)->Iterations(20);

// The level built on an empty scene: the load's frame and the one where it starts.
void MainSceneBuild(benchmark::State& state) {
  Game game;
  game.engine->scenes().Register("Empty", [](ct::Engine&) {});
  for (auto _ : state) {
    state.PauseTiming();
    game.engine->scenes().LoadScene("Empty");
    game.frames(2);
    state.ResumeTiming();
    game.engine->scenes().LoadScene("MainScene");
    game.frames(2);
  }
  state.counters["objects"] = static_cast<double>(game.engine->objectCount());
}
BENCHMARK(MainSceneBuild)->Unit(benchmark::kMillisecond)->Iterations(20);

// The level torn down: the load of an empty scene after it, and that scene's first frame.
void MainSceneTeardown(benchmark::State& state) {
  Game game;
  game.engine->scenes().Register("Empty", [](ct::Engine&) {});
  for (auto _ : state) {
    state.PauseTiming();
    game.engine->scenes().LoadScene("MainScene");
    game.frames(2);
    state.ResumeTiming();
    game.engine->scenes().LoadScene("Empty");
    game.frames(2);
  }
  state.counters["objects_after"] = static_cast<double>(game.engine->objectCount());
}
BENCHMARK(MainSceneTeardown)->Unit(benchmark::kMillisecond)->Iterations(20);

// Floor: as many bare objects created and cleared by a scene load.
void BuildBareObjects(benchmark::State& state) {
  Game game;
  game.engine->scenes().LoadScene("MainScene");
  game.frames(2);
  const auto count = game.engine->objectCount();
  game.engine->scenes().Register("Bare", [count](ct::Engine& e) {
    for (std::size_t i = 0; i < count; ++i) e.CreateObject("Object");
  });
  for (auto _ : state) {
    game.engine->scenes().LoadScene("Bare");
    game.frames(2);
  }
}
BENCHMARK(BuildBareObjects)->Unit(benchmark::kMillisecond)->Iterations(20);

// One frame while riding level 12 (two deliveries, three checkpoints), the autopilot at the bars.
void LevelFrameWhileRiding(benchmark::State& state) {
  Game game;
  game.startRiding();
  auto pilot = std::make_unique<ct::LevelAutopilot>(*game.engine);
  int frames = 0;
  for (auto _ : state) {
    if (pilot->step() != ct::LevelAutopilot::Outcome::Playing || ++frames > 1800) {
      state.PauseTiming();
      game.startRiding();
      pilot = std::make_unique<ct::LevelAutopilot>(*game.engine);
      frames = 0;
      state.ResumeTiming();
    }
    game.engine->Step(kFrame);
  }
}
BENCHMARK(LevelFrameWhileRiding)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// One frame of level 12 paused a second into the ride: the clock stands, but every
// component's Update still runs, so a per-frame walk over the scene shows here.
void PausedLevelFrame(benchmark::State& state) {
  Game game;
  game.startRiding();
  game.frames(60);
  game.click("Pause");
  game.frames(2);
  for (auto _ : state) game.engine->Step(kFrame);
  state.counters["objects"] = static_cast<double>(game.engine->objectCount());
}
BENCHMARK(PausedLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Floor: a frame of the same engine with an empty scene.
void EmptyFrame(benchmark::State& state) {
  Game game;
  game.engine->scenes().Register("Empty", [](ct::Engine&) {});
  game.engine->scenes().LoadScene("Empty");
  game.frames(2);
  for (auto _ : state) game.engine->Step(kFrame);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
