#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/XvfbServer.h"

namespace ct::bench {

// Runs the benchmarks with a private Xvfb server as the display, and no sound device.
inline int runOnVirtualDisplay(int argc, char** argv) {
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  ct::test::XvfbServer display;
  std::string error;
  if (!display.start(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace ct::bench
