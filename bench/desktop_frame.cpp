// CPU cost of drawing one frame, off screen through EGL on Mesa (llvmpipe where there is
// no graphics card). Each frame ends in glFinish, so the cost of a frame is all in the
// iteration; the CPU time is the calling thread's, the rasteriser's own threads aside.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/desktop/Gl.h"
#include "app/desktop/OffscreenRenderer.h"
#include "app/desktop/Renderer.h"
#include "content/Scenes.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/render/Camera.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/UiGraph.h"
#include "support/TempDir.h"

namespace {

ct::desktop::OffscreenRenderer& offscreen() {
  static ct::desktop::OffscreenRenderer renderer;
  static const bool ready = [] {
    std::string error;
    const bool ok = renderer.init(error);
    if (!ok) std::fprintf(stderr, "offscreen renderer: %s\n", error.c_str());
    return ok;
  }();
  if (!ready) std::exit(1);
  return renderer;
}

// The game's first screen: the level map in mode "Cofee", as `./run` opens it.
struct LevelMap {
  ct::test::TempDir dir;
  std::unique_ptr<ct::Engine> engine;
  LevelMap() {
    engine = std::make_unique<ct::Engine>(ct::EngineOptions{dir.path()});
    ct::registerScenes(*engine);
    engine->scenes().LoadScene("Boot");
    for (int i = 0; i < 4; ++i) engine->Step(1.0f / 60);
  }
};

// A town's worth of shapes: 400 boxes, cylinders and spheres in a grid.
struct Town {
  ct::test::TempDir dir;
  std::unique_ptr<ct::Engine> engine;
  Town() {
    engine = std::make_unique<ct::Engine>(ct::EngineOptions{dir.path()});
    auto& camera = engine->CreateObject("Main Camera");
    camera.transform().localPosition = {0, 12, -30};
    camera.transform().localRotation = ct::Quat::euler(20, 0, 0);
    camera.AddComponent<ct::Camera>();
    for (int i = 0; i < 400; ++i) {
      auto shape = static_cast<ct::PrimitiveShape>(i % 3);
      auto& r = ct::CreatePrimitive(*engine, shape, "Part", nullptr, {0.3f + (i % 7) * 0.1f, 0.5f, 0.6f, 1});
      r.transform().localPosition = {static_cast<float>(i % 20) * 3 - 30, 1, static_cast<float>(i / 20) * 3};
    }
    engine->Step(1.0f / 60);
  }
};

void drawFrames(benchmark::State& state, ct::Engine& engine) {
  auto& renderer = offscreen().renderer();
  offscreen().makeCurrent();
  for (auto _ : state) {
    renderer.draw(engine, 1280, 720);
    glFinish();
  }
  state.counters["ui"] = static_cast<double>(renderer.counts().uiElements);
  state.counters["draws"] = static_cast<double>(renderer.counts().uiDrawCalls);
  state.counters["shapes"] = static_cast<double>(renderer.counts().shapes);
}

void DrawLevelMap(benchmark::State& state) {
  LevelMap scene;
  ct::Picture warm;
  std::string error;
  offscreen().capture(*scene.engine, warm, error);  // fonts, sprites and shaders made once
  drawFrames(state, *scene.engine);
}
BENCHMARK(DrawLevelMap)->Unit(benchmark::kMillisecond);

void DrawTownShapes(benchmark::State& state) {
  Town scene;
  ct::Picture warm;
  std::string error;
  offscreen().capture(*scene.engine, warm, error);
  drawFrames(state, *scene.engine);
}
BENCHMARK(DrawTownShapes)->Unit(benchmark::kMillisecond);

// Walking the level map's UI model alone, without any drawing.
void CollectLevelMapUi(benchmark::State& state) {
  LevelMap scene;
  for (auto _ : state) benchmark::DoNotOptimize(ct::collectUi(*scene.engine));
}
BENCHMARK(CollectLevelMapUi)->Unit(benchmark::kMillisecond);

// Floor: a frame that only clears the screen and waits for the card.
void FloorClearFrame(benchmark::State& state) {
  ct::Picture warm;
  std::string error;
  LevelMap scene;
  offscreen().capture(*scene.engine, warm, error);
  offscreen().makeCurrent();
  for (auto _ : state) {
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
  }
}
BENCHMARK(FloorClearFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
