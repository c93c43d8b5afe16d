// What a screen costs while the player looks at it: the whole process's CPU (every thread,
// the rasteriser's too, from /proc/self/stat) over 30 s of a real window (SDL2 and OpenGL
// on a private Xvfb, Mesa llvmpipe, 1280x720, paced to 60 a second as `./run` is), and how
// many of the loop's frames were drawn. COURIER_SCREEN_SECONDS changes the 30 s. The main
// thread's own share is given apart (`main_pct`), the rest is llvmpipe's and SDL's threads.
// Screens: the level map, a paused level, the main menu with its windows answered and its
// turntable stopped, and the same menu with the turntable turning. The floor is the same
// window on an empty scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "OnVirtualDisplay.h"
#include "WindowSession.h"
#include "ProcessCpu.h"
#include "app/desktop/DesktopApp.h"
#include "game/cameras/GroundRotate.h"
#include "game/frontend/vRotateObject.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/SceneManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr long long kWarmUpFrames = 180;  // the splash, the loading cover, the first uploads
constexpr long long kLongestWaitFrames = 1800;  // how long a screen reached by play may take to show

double screenSeconds() {
  const char* text = std::getenv("COURIER_SCREEN_SECONDS");
  const double s = text ? std::atof(text) : 30.0;
  return s > 0 ? s : 30.0;
}

struct CpuSample {
  Clock::time_point at;
  double process = 0, mainThread = 0;
  static CpuSample now() {
    return {Clock::now(), ct::bench::processCpuSeconds(), ct::bench::mainThreadCpuSeconds()};
  }
};

using ct::bench::clickActive;

// The vehicles' turntables and the floor plate under them stop.
void stopTurntables(ct::Engine& engine) {
  for (auto* o : engine.FindAll("Vehicles"))
    for (auto* table : o->transform().children())
      if (auto* spin = table->GetComponent<ct::vRotateObject>()) spin->rotationSpeed = {};
  for (auto* plate : engine.FindAll("FloorPlate"))
    if (auto* turn = plate->GetComponent<ct::GroundRotate>()) turn->setEnabled(false);
}

// Opens the window on `scene` (after "Boot"; `prepare` may load another), calls `each` on the
// main loop in every frame, and measures for the screen's seconds from the first frame after
// the warm-up at which `ready` holds (a screen reached by play, such as the paused level, is
// measured only once it is shown), then quits.
void measureScreen(benchmark::State& state, const std::string& scene, std::function<void(ct::Engine&, long long)> each,
                   std::function<void(ct::Engine&)> prepare = nullptr, std::function<bool(long long)> ready = nullptr) {
  const double seconds = screenSeconds();
  for (auto _ : state) {
    ct::bench::WindowSession session(scene);
    auto& engine = session.engine;
    engine->settings().SetInt("Policy", 2);  // the privacy window was answered on an earlier run
    engine->settings().SetString("Mode", "Cofee");
    engine->settings().SetInt("CurrentLevel", 12);
    if (prepare) prepare(*engine);
    CpuSample begin, end;
    long long drawnBefore = 0, drawn = 0, first = 0, last = 0;
    const long long frames = static_cast<long long>(seconds * 60);
    ct::desktop::DesktopOptions desktop;
    desktop.maxFrames = kWarmUpFrames + kLongestWaitFrames + frames;
    desktop.onDrawn = [&](long long) { ++drawn; };
    desktop.onPresented = [&](long long frame) {
      if (each) engine->mainLoop().post([&, frame] { each(*engine, frame); });
      if (!first && frame >= kWarmUpFrames && (!ready || ready(frame))) {
        first = frame;
        last = frame + frames;
        begin = CpuSample::now();
        drawnBefore = drawn;
      }
      if (first && frame == last) {
        end = CpuSample::now();
        engine->application().Quit();
      }
    };
    if (ct::desktop::runDesktop(*engine, desktop) != 0) {
      state.SkipWithError("no window");
      return;
    }
    engine->mainLoop().drain();
    if (!first || !last || end.at < begin.at) {
      state.SkipWithError("the screen was never ready to be measured");
      return;
    }
    const double wall = std::chrono::duration<double>(end.at - begin.at).count();
    state.counters["cpu_pct"] = wall > 0 ? (end.process - begin.process) / wall * 100 : 0;
    state.counters["main_pct"] = wall > 0 ? (end.mainThread - begin.mainThread) / wall * 100 : 0;
    state.counters["drawn_per_s"] = wall > 0 ? static_cast<double>(drawn - drawnBefore) / wall : 0;
    state.counters["loop_fps"] = wall > 0 ? static_cast<double>(last - first) / wall : 0;
  }
  state.counters["load_1min"] = ct::bench::loadAverage();
}

void LevelMapScreen(benchmark::State& state) { measureScreen(state, "LevelSelection", nullptr); }
BENCHMARK(LevelMapScreen)->Iterations(1)->Unit(benchmark::kSecond);

// Level 12 of "Cofee": the call answered, "Start", a second of riding, then the pause button.
void PausedLevelScreen(benchmark::State& state) {
  bool paused = false;
  long long startedAt = 0;
  long long pausedAt = 0;
  measureScreen(
      state, "MainScene",
      [&](ct::Engine& engine, long long frame) {
        if (paused) return;
        clickActive(engine, "Answer");
        if (!startedAt && clickActive(engine, "Start")) startedAt = frame;
        if (startedAt && !paused && frame > startedAt + 60) paused = clickActive(engine, "Pause");
        if (paused) pausedAt = frame;
      },
      nullptr,
      // Half a second after the press, so the pause window's own first frames are not counted.
      [&](long long frame) { return paused && frame > pausedAt + 30; });
  if (!paused) state.SkipWithError("the level was never paused");
}
BENCHMARK(PausedLevelScreen)->Iterations(1)->Unit(benchmark::kSecond);

void MainMenuStillScreen(benchmark::State& state) {
  measureScreen(state, "MainMenu", [](ct::Engine& engine, long long frame) {
    if (frame < kWarmUpFrames) stopTurntables(engine);
  });
}
BENCHMARK(MainMenuStillScreen)->Iterations(1)->Unit(benchmark::kSecond);

void MainMenuTurntableScreen(benchmark::State& state) { measureScreen(state, "MainMenu", nullptr); }
BENCHMARK(MainMenuTurntableScreen)->Iterations(1)->Unit(benchmark::kSecond);

void FloorEmptyScreen(benchmark::State& state) {
  measureScreen(state, "", nullptr, [](ct::Engine& engine) {
    engine.scenes().Register("Empty", [](ct::Engine&) {});
    engine.scenes().LoadScene("Empty");
  });
}
BENCHMARK(FloorEmptyScreen)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  return ct::bench::runOnVirtualDisplay(argc, argv);
}
