// What saving a downloaded picture into the cache costs the main loop: the save call plus
// the drain that runs its completion, for a picture just under the 16-megapixel limit
// (4000x3999, incompressible noise). Encoding and the fsyncs run on the writer's worker and
// are not counted. Compared with saving on the main loop instead (the whole encode and
// write) and with the floor (a task handed through the same queue). Goal: at most 0.5 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/analytics/TaskThread.h"
#include "platform/picture/PictureCacheWriter.h"
#include "runtime/MainLoopQueue.h"

namespace {

using Clock = std::chrono::steady_clock;

std::shared_ptr<const ct::Picture> largePicture() {
  static const auto picture = [] {
    ct::Picture p{4000, 3999, std::vector<std::uint8_t>(std::size_t{4000} * 3999 * 4)};
    std::uint32_t state = 12345;
    for (auto& byte : p.rgba) {
      state = state * 1664525u + 1013904223u;
      byte = static_cast<std::uint8_t>(state >> 24);
    }
    return std::make_shared<const ct::Picture>(std::move(p));
  }();
  return picture;
}

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "courier-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void BM_SaveThroughTheWriter(benchmark::State& state) {
  ScratchFolder scratch;
  const auto picture = largePicture();
  ct::MainLoopQueue queue;
  ct::TaskThread worker;
  ct::PictureCacheWriter writer(ct::PictureCache(scratch.path()), worker, queue);
  int failures = 0;
  double worst = 0, worstCall = 0, worstDrain = 0;
  for (auto _ : state) {
    bool done = false;
    auto start = Clock::now();
    writer.save("promo.png", picture, [&](std::optional<std::string> error) {
      done = true;
      if (error) ++failures;
    });
    const double call = std::chrono::duration<double>(Clock::now() - start).count();
    while (queue.pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    start = Clock::now();
    queue.drain();
    const double drain = std::chrono::duration<double>(Clock::now() - start).count();
    worst = std::max(worst, call + drain);
    worstCall = std::max(worstCall, call);
    worstDrain = std::max(worstDrain, drain);
    state.SetIterationTime(call + drain);
    if (!done) ++failures;
  }
  state.counters["worst_us"] = worst * 1e6;
  state.counters["worst_call_us"] = worstCall * 1e6;
  state.counters["worst_drain_us"] = worstDrain * 1e6;
  if (failures > 0) state.SkipWithError("saves failed");
}
BENCHMARK(BM_SaveThroughTheWriter)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

// What the frame would pay if the picture were encoded and written on the main loop.
void BM_SaveOnMainLoopInstead(benchmark::State& state) {
  ScratchFolder scratch;
  const auto picture = largePicture();
  ct::PictureCache cache(scratch.path());
  for (auto _ : state) {
    if (cache.save("promo.png", *picture)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveOnMainLoopInstead)->Unit(benchmark::kMillisecond)->Iterations(2);

// The floor: one task posted and drained through the same queue.
void BM_FloorQueueRoundTrip(benchmark::State& state) {
  ct::MainLoopQueue queue;
  int runs = 0;
  for (auto _ : state) {
    queue.post([&runs] { ++runs; });
    queue.drain();
  }
  benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_FloorQueueRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
