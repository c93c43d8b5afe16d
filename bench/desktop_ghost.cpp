// What the ghost of a best run adds to drawing the level: level 12 of "Cofee" on the bike
// drawn at 1280x720 off screen with no kept run, then with a kept run whose ghost stands
// beside the player in full view. The difference is the ghost's cost; "draws" and "triangles"
// count the 3D view's draw calls and triangles.
#include <benchmark/benchmark.h>

#include "app/desktop/Renderer.h"
#include "game/gameplay/GameManager.h"
#include "game/replay/BestRuns.h"
#include "game/replay/RunRecorder.h"

#include "LevelGame.h"
#include "OffscreenBench.h"

namespace {

using ct::bench::offscreen;

struct Level : ct::bench::LevelGame {
  explicit Level(bool ghost) {
    startRiding();
    frames(60);
    if (!ghost) return;
    // A kept run standing 3 m to the player's right for ten minutes.
    auto* gm = ct::GameManager::Ins.get();
    const ct::Transform& body = gm->vehicle().player_vehicle->transform();
    ct::replay::RunRecord run = ct::replay::RunRecorder::Ins->recorded();
    run.header.result = {1, 0, 400, 600};
    run.poses.assign(6000, {body.position() + body.rotation().rotate({3, 0, 0}), body.rotation()});
    ct::replay::offerBestRun(dir.path() / "ghosts" / "Cofee-12-0.run", run);
    startRiding();
    frames(60);
  }
};

void draw(benchmark::State& state, bool ghost) {
  Level level(ghost);
  ct::bench::warmUp(*level.engine);
  auto& renderer = offscreen().renderer();
  offscreen().makeCurrent();
  ct::bench::ProcessCpuPerFrame cpu;
  for (auto _ : state) {
    level.engine->Step(ct::bench::kFrame);
    renderer.draw(*level.engine, 1280, 720);
    glFinish();
  }
  cpu.report(state);
  state.counters["shapes"] = static_cast<double>(renderer.counts().shapes);
  state.counters["draws"] = static_cast<double>(renderer.counts().sceneDrawCalls);
  state.counters["triangles"] = static_cast<double>(renderer.counts().triangles);
  state.counters["ghost"] = level.engine->Find("Ghost") ? 1 : 0;
}

void DrawLevelNoGhost(benchmark::State& state) { draw(state, false); }
void DrawLevelWithGhost(benchmark::State& state) { draw(state, true); }
BENCHMARK(DrawLevelNoGhost)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(DrawLevelWithGhost)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
