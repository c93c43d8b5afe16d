#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProcessCpu.h"
#include "app/desktop/Gl.h"
#include "app/desktop/OffscreenRenderer.h"
#include "runtime/Engine.h"

namespace ct::bench {

// The one off-screen renderer the desktop benchmarks draw with; the program stops if there is none.
inline ct::desktop::OffscreenRenderer& offscreen() {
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

// One picture of the scene first, so the fonts, sprites, meshes and shaders are made before timing.
inline void warmUp(ct::Engine& engine) {
  ct::Picture warm;
  std::string error;
  offscreen().capture(engine, warm, error);
}

// Times the loop's frames with the whole process's CPU (the rasteriser's threads too):
// construct before the loop, `report` after it.
class ProcessCpuPerFrame {
 public:
  ProcessCpuPerFrame() : start_(processCpuSeconds()) {}
  void report(benchmark::State& state) const {
    const double frames = static_cast<double>(state.iterations());
    state.counters["process_cpu_ms"] = frames > 0 ? (processCpuSeconds() - start_) / frames * 1000 : 0;
    state.counters["load_1min"] = loadAverage();
  }

 private:
  double start_;
};

// Floor: after warming up on the scene, a frame that only clears the screen and waits for the card.
inline void clearFramesOnly(benchmark::State& state, ct::Engine& engine) {
  warmUp(engine);
  offscreen().makeCurrent();
  ProcessCpuPerFrame cpu;
  for (auto _ : state) {
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
  }
  cpu.report(state);
}

}  // namespace ct::bench
