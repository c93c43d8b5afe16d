#include <benchmark/benchmark.h>

#include <cmath>

#include "content/Scenes.h"
#include "game/frontend/ColorPaletteController.h"
#include "game/frontend/InAppManager.h"
#include "game/frontend/Menu.h"
#include "runtime/ColorHsv.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "support/TempDir.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The main menu with its loading overlay gone.
struct MenuRun {
  ct::test::TempDir dir;
  ct::Engine engine{ct::EngineOptions{dir.path()}};
  MenuRun() {
    ct::registerScenes(engine);
    engine.scenes().LoadScene("MainMenu");
    for (int i = 0; i < 150; ++i) engine.Step(kFrame);
  }
  void step() { engine.Step(kFrame); }
};

// "Play" on the menu: the garage panels and the garage controller come up, and one frame runs.
void GarageOpen(benchmark::State& state) {
  MenuRun run;
  ct::Menu& menu = *ct::Menu::ins.get();
  for (auto _ : state) {
    menu.campositionchanger("play");
    run.step();
    state.PauseTiming();
    menu.campositionchanger("back");
    run.step();
    state.ResumeTiming();
  }
}
BENCHMARK(GarageOpen)->Unit(benchmark::kMicrosecond);

// One step to the next vehicle, and the frame it shows in.
void GarageStepVehicle(benchmark::State& state) {
  MenuRun run;
  ct::Menu::ins.get()->campositionchanger("play");
  run.step();
  ct::InAppManager& garage = *ct::InAppManager::ins.get();
  for (auto _ : state) {
    garage.NextCar();
    run.step();
  }
}
BENCHMARK(GarageStepVehicle)->Unit(benchmark::kMicrosecond);

// Floor: a menu frame with nothing happening.
void FloorMenuFrame(benchmark::State& state) {
  MenuRun run;
  ct::Menu::ins.get()->campositionchanger("play");
  for (auto _ : state) run.step();
}
BENCHMARK(FloorMenuFrame)->Unit(benchmark::kMicrosecond);

// The wheel's own work in a frame of a drag, from the pointer the frame reports.
void ColourWheelDragFrame(benchmark::State& state) {
  MenuRun run;
  ct::InAppManager& garage = *ct::InAppManager::ins.get();
  ct::Menu::ins.get()->campositionchanger("play");
  run.step();
  garage.color_panel_and_other_things();
  run.step();
  ct::ColorPaletteController& wheel = *ct::ColorPaletteController::Instance.get();
  ct::Input& input = run.engine.input();
  const ct::Vec2 c = wheel.centerPoint;
  input.mousePosition = {c.x + 150, c.y};
  input.pointerDown = input.pointerHeld = true;
  wheel.Update();  // the press on the ring begins the drag
  input.pointerDown = false;
  float angle = 0;
  for (auto _ : state) {
    angle += 0.05f;
    input.mousePosition = {c.x + 150 * std::cos(angle), c.y + 150 * std::sin(angle)};
    wheel.Update();
  }
  if (!wheel.dragging || wheel.theta == 0) state.SkipWithError("the wheel did not follow the drag");
  benchmark::DoNotOptimize(wheel.hue);
}
BENCHMARK(ColourWheelDragFrame);

// Floor: the colour conversion a refresh makes, by itself.
void FloorHsvToRgb(benchmark::State& state) {
  float h = 0;
  for (auto _ : state) {
    h += 0.01f;
    benchmark::DoNotOptimize(ct::HSVToRGB(h, 1, 1));
  }
}
BENCHMARK(FloorHsvToRgb);

// From the main menu to the level map: the load at the end of the frame and the map's first frame.
void MenuToLevelMap(benchmark::State& state) {
  MenuRun run;
  for (auto _ : state) {
    run.engine.scenes().LoadScene("LevelSelection");
    run.step();
    run.step();
    state.PauseTiming();
    run.engine.scenes().LoadScene("MainMenu");
    run.step();
    run.step();
    state.ResumeTiming();
  }
}
BENCHMARK(MenuToLevelMap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
