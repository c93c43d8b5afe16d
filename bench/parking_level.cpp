// The parking level headless: one frame while the autopilot rides to the spot among the
// traffic, against a frame of the same scene with nothing running; and the mini-map's part
// of the frame against a plain loop that moves as many dots.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/Scenes.h"
#include "game/gameplay/ParkingAutopilot.h"
#include "game/minimap/MiniMap.h"
#include "game/shop/inAppPurchase.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/RectTransform.h"
#include "support/TempDir.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct Game {
  ct::test::TempDir dir;
  std::unique_ptr<ct::Engine> engine;
  explicit Game(int level) {
    engine = std::make_unique<ct::Engine>(ct::EngineOptions{dir.path()});
    ct::registerScenes(*engine);
    engine->settings().SetInt("CurrentLevel", level);
    engine->settings().SetString("PlayerCar", "Motorbike1");
    open();
  }
  void open() {
    engine->scenes().LoadScene("BikeParking");
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(kFrame);
  }
  ct::MiniMap* map() {
    for (auto* o : engine->FindAll("MiniMap"))
      if (auto* m = o->GetComponent<ct::MiniMap>()) return m;
    return nullptr;
  }
};

// Level 7 (135 s, a corner to turn), the three cars of the ring road driving.
void ParkingFrameWhileRiding(benchmark::State& state) {
  Game game(7);
  auto pilot = std::make_unique<ct::ParkingAutopilot>(*game.engine);
  int frames = 0;
  for (auto _ : state) {
    if (pilot->step() != ct::ParkingAutopilot::Outcome::Playing || ++frames > 3600) {
      state.PauseTiming();
      game.open();
      pilot = std::make_unique<ct::ParkingAutopilot>(*game.engine);
      frames = 0;
      state.ResumeTiming();
    }
    game.engine->Step(kFrame);
  }
  state.counters["objects"] = static_cast<double>(game.engine->objectCount());
}
BENCHMARK(ParkingFrameWhileRiding)->Unit(benchmark::kMicrosecond);

// Floor: the same scene standing at its intro (time scale 0: no physics step, nobody drives).
void ParkingFrameAtTheIntro(benchmark::State& state) {
  Game game(7);
  for (auto _ : state) game.engine->Step(kFrame);
}
BENCHMARK(ParkingFrameAtTheIntro)->Unit(benchmark::kMicrosecond);

// The mini-map's own work in a frame: the player's dot and the target's marker.
void MiniMapLateUpdate(benchmark::State& state) {
  Game game(7);
  ct::MiniMap* map = game.map();
  if (!map) {
    state.SkipWithError("no mini-map");
    return;
  }
  for (auto _ : state) map->LateUpdate();
}
BENCHMARK(MiniMapLateUpdate)->Unit(benchmark::kMicrosecond);

// Floor: placing two dots from world positions in a plain loop.
void TwoDotsPlainLoop(benchmark::State& state) {
  Game game(7);
  ct::MiniMap* map = game.map();
  ct::Vec3 a{10, 0, 20}, b{-30, 0, 40};
  for (auto _ : state) {
    benchmark::DoNotOptimize(map->toMap(a));
    benchmark::DoNotOptimize(map->toMap(b));
    a.x += 0.001f;
  }
}
BENCHMARK(TwoDotsPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
