// What saving a downloaded picture into the cache, and showing a cached one, cost the main
// loop, for a picture just under the 16-megapixel limit (4000x3999, incompressible noise).
// Save: the save call plus the drain that runs its completion; scaling down to the display
// size, encoding and the fsyncs run on the writer's worker and are not counted. Show: asking
// for a picture not decoded yet (the call plus the drain that shelves it; reading, decoding
// and scaling run on the worker), and asking for one on the shelf. Compared with doing the
// work on the main loop instead (encode and write; read and decode) and with the floor (a
// task handed through the same queue). Goal: at most 0.5 ms for each main-loop cost.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

#include "game/promo/PromoPictures.h"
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

// The main loop's share of handing work to a worker: the call that hands it over, then, once
// the worker has posted its completion, the drain that runs the completion (seconds each).
struct MainLoopCost {
  double call = 0, drain = 0;
  double total() const { return call + drain; }
};

template <class Call>
MainLoopCost mainLoopCost(ct::MainLoopQueue& queue, Call&& handOver) {
  MainLoopCost cost;
  auto start = Clock::now();
  handOver();
  cost.call = std::chrono::duration<double>(Clock::now() - start).count();
  while (queue.pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  start = Clock::now();
  queue.drain();
  cost.drain = std::chrono::duration<double>(Clock::now() - start).count();
  return cost;
}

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
    const MainLoopCost cost = mainLoopCost(queue, [&] {
      writer.save("promo.png", picture, [&](std::optional<std::string> error, std::shared_ptr<const ct::Picture>) {
        done = true;
        if (error) ++failures;
      });
    });
    worst = std::max(worst, cost.total());
    worstCall = std::max(worstCall, cost.call);
    worstDrain = std::max(worstDrain, cost.drain);
    state.SetIterationTime(cost.total());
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

// The large picture cached as it would have been before pictures were kept at display size.
void cacheLarge(const std::filesystem::path& folder) {
  if (ct::PictureCache(folder).save("large.png", *largePicture())) throw std::runtime_error("save failed");
}

void BM_ShowNotYetDecoded(benchmark::State& state) {
  ScratchFolder scratch;
  cacheLarge(scratch.path());
  ct::MainLoopQueue queue;
  double worst = 0;
  int failures = 0;
  for (auto _ : state) {
    auto pictures = std::make_shared<ct::promo::PromoPictures>(ct::PictureCache(scratch.path()), queue);
    ct::SpriteRef shown;
    bool done = false;
    const MainLoopCost cost = mainLoopCost(queue, [&] {
      pictures->fetch("large.png", [&](ct::SpriteRef sprite) {
        shown = std::move(sprite);
        done = true;
      });
    });
    worst = std::max(worst, cost.total());
    state.SetIterationTime(cost.total());
    if (!done || !shown || shown->picture->width != 720) ++failures;
  }
  state.counters["worst_us"] = worst * 1e6;
  if (failures > 0) state.SkipWithError("pictures not shown");
}
BENCHMARK(BM_ShowNotYetDecoded)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

void BM_ShowFromTheShelf(benchmark::State& state) {
  ScratchFolder scratch;
  cacheLarge(scratch.path());
  ct::MainLoopQueue queue;
  auto pictures = std::make_shared<ct::promo::PromoPictures>(ct::PictureCache(scratch.path()), queue);
  bool done = false;
  pictures->fetch("large.png", [&](ct::SpriteRef) { done = true; });
  while (!done) {
    if (queue.drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (auto _ : state) benchmark::DoNotOptimize(pictures->find("large.png"));
}
BENCHMARK(BM_ShowFromTheShelf)->Unit(benchmark::kMicrosecond);

// What the frame would pay if the cached picture were read and decoded on the main loop.
void BM_DecodeOnMainLoopInstead(benchmark::State& state) {
  ScratchFolder scratch;
  cacheLarge(scratch.path());
  ct::PictureCache cache(scratch.path());
  for (auto _ : state) {
    if (!cache.load("large.png").ok()) state.SkipWithError("load failed");
  }
}
BENCHMARK(BM_DecodeOnMainLoopInstead)->Unit(benchmark::kMillisecond)->Iterations(3);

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
