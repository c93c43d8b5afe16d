// Cost of drawing the delivery level at 1280x720 off screen (llvmpipe where there is no
// graphics card), and a minute of riding by autopilot, each frame stepped and drawn, with
// its worst frame. Beside them the floor: a frame that only clears and waits for the card.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/desktop/Gl.h"
#include "app/desktop/OffscreenRenderer.h"
#include "app/desktop/Renderer.h"
#include "content/Scenes.h"
#include "game/gameplay/LevelAutopilot.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Button.h"
#include "support/TempDir.h"

namespace {

constexpr float kFrame = 1.0f / 60;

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

// Level 12 of "Cofee" on the bike, just after "Start".
struct Level {
  ct::test::TempDir dir;
  std::unique_ptr<ct::Engine> engine;
  Level() {
    engine = std::make_unique<ct::Engine>(ct::EngineOptions{dir.path()});
    ct::registerScenes(*engine);
    engine->settings().SetString("Mode", "Cofee");
    engine->settings().SetInt("CurrentLevel", 12);
    engine->scenes().LoadScene("MainScene");
    frames(240);
    click("Answer");
    frames(60);
    click("Start");
    frames(60);
  }
  void click(const char* name) {
    for (auto* o : engine->FindAll(name))
      if (o->activeInHierarchy())
        if (auto* b = o->GetComponent<ct::Button>()) b->Click();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(kFrame);
  }
};

void DrawLevel(benchmark::State& state) {
  Level level;
  ct::Picture warm;
  std::string error;
  offscreen().capture(*level.engine, warm, error);  // shaders, meshes and fonts made once
  auto& renderer = offscreen().renderer();
  offscreen().makeCurrent();
  for (auto _ : state) {
    renderer.draw(*level.engine, 1280, 720);
    glFinish();
  }
  state.counters["shapes"] = static_cast<double>(renderer.counts().shapes);
}
BENCHMARK(DrawLevel)->Unit(benchmark::kMillisecond);

// A minute of riding: each iteration is a whole minute (3600 frames stepped and drawn); the
// counters give the worst frame and the mean, in milliseconds of wall time.
void MinuteOfRiding(benchmark::State& state) {
  double worst = 0, total = 0;
  int frames = 0;
  for (auto _ : state) {
    Level level;
    ct::Picture warm;
    std::string error;
    offscreen().capture(*level.engine, warm, error);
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
  ct::Picture warm;
  std::string error;
  offscreen().capture(*level.engine, warm, error);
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
