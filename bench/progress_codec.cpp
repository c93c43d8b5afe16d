#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "game/progress/ProgressCodec.h"

namespace {

ct::LevelData played25() {
  ct::StarArray stars(25, 0);
  ct::FlagArray levels(25, 0);
  for (int i = 0; i < 12; ++i) {
    stars[i] = 1 + i % 3;
    levels[i] = 1;
  }
  ct::LevelData data;
  data.setStars(stars);
  data.setLevels(levels);
  return data;
}

void EncodeLevelData(benchmark::State& state) {
  const auto data = played25();
  for (auto _ : state) benchmark::DoNotOptimize(ct::encodeLevelData(data));
}
BENCHMARK(EncodeLevelData);

void DecodeLevelData(benchmark::State& state) {
  const auto file = ct::encodeLevelData(played25());
  for (auto _ : state) benchmark::DoNotOptimize(ct::decodeLevelData(file));
}
BENCHMARK(DecodeLevelData);

// Floor of encoding: one allocation and a copy of a file of the same size.
void FloorCopyFileBytes(benchmark::State& state) {
  const auto file = ct::encodeLevelData(played25());
  for (auto _ : state) {
    std::string copy(file.data(), file.size());
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(FloorCopyFileBytes);

// Floor of decoding: the two arrays copied out of raw bytes into their vectors.
void FloorCopyArrays(benchmark::State& state) {
  const std::string raw(25 * 4 + 25, '\1');
  for (auto _ : state) {
    ct::StarArray stars(25);
    std::memcpy(stars.data(), raw.data(), 25 * 4);
    ct::FlagArray levels(raw.begin() + 100, raw.end());
    benchmark::DoNotOptimize(stars);
    benchmark::DoNotOptimize(levels);
  }
}
BENCHMARK(FloorCopyArrays);

}  // namespace

BENCHMARK_MAIN();
