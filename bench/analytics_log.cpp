/*
 * Times event logging at three depths: appending a ready line with write(2), formatting a line in
 * memory, and calling the client with differing parameters or from four threads. The append and
 * client benchmarks each work in a fresh temporary folder, made before the timed loop and removed
 * after it.
 */
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/analytics/AnalyticsClient.h"
#include "platform/analytics/EventLine.h"

// What one analytics call costs the thread that makes it, against its floor: the single
// write(2) of an already formatted line to an O_APPEND file in the same folder.
namespace {

std::filesystem::path scratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "courier-bench-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so the string must be writable and holds the real
  // folder name afterwards.
  if (!::mkdtemp(pattern.data())) std::abort();
  return pattern;
}

struct BenchClient {
  std::filesystem::path folder = scratchFolder();
  std::unique_ptr<ct::AnalyticsClient> client;
  BenchClient() {
    ct::AnalyticsSettings settings;
    settings.dataDir = folder;
    client = std::make_unique<ct::AnalyticsClient>(settings);
  }
  ~BenchClient() {
    // Members outlive the destructor's body, so without this reset the client would still exist
    // while its folder is deleted.
    client.reset();
    std::filesystem::remove_all(folder);
  }
};

void BM_FloorRawAppend(benchmark::State& state) {
  auto folder = scratchFolder();
  // Formatted once, so the loop repeats identical bytes and pays for neither the clock nor the
  // formatting.
  const auto line = ct::event_line::event(std::chrono::system_clock::now(), "level_success",
                                          std::vector<ct::AnalyticsParameter>{{"level_name", std::string("Level0")}});
  int fd = ::open((folder / "floor.jsonl").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  for (auto _ : state) benchmark::DoNotOptimize(::write(fd, line.data(), line.size()));
  ::close(fd);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FloorRawAppend);

void BM_FormatOnly(benchmark::State& state) {
  const ct::AnalyticsParameter parameters[] = {{"level_name", std::string("Level0")}};
  for (auto _ : state) benchmark::DoNotOptimize(ct::event_line::event(std::chrono::system_clock::now(), "level_success", parameters));
}
BENCHMARK(BM_FormatOnly);

void BM_LogEventByName(benchmark::State& state) {
  BenchClient bench;
  for (auto _ : state) bench.client->logEvent("game_start");
}
BENCHMARK(BM_LogEventByName);

void BM_LogEventText(benchmark::State& state) {
  BenchClient bench;
  for (auto _ : state) bench.client->logEvent("Scene_start", ct::kParameterLevelName, "MainMenu");
}
BENCHMARK(BM_LogEventText);

void BM_LogEventParameterList(benchmark::State& state) {
  BenchClient bench;
  for (auto _ : state) {
    // Built inside the loop, so constructing its strings counts towards the call, unlike in
    // BM_FormatOnly.
    const ct::AnalyticsParameter parameters[] = {{std::string(ct::kParameterLevelName), std::string("Level0")}};
    bench.client->logEvent("level_success", parameters);
  }
}
BENCHMARK(BM_LogEventParameterList);

// Four threads logging into one client at once.
ct::AnalyticsClient* shared = nullptr;
BenchClient* sharedBench = nullptr;
void BM_LogEventContended(benchmark::State& state) {
  // The library holds all threads at the loop's start and end, so the other three see the client
  // only after it is made and have stopped using it before thread 0 deletes it.
  if (state.thread_index() == 0) {
    sharedBench = new BenchClient;
    shared = sharedBench->client.get();
  }
  for (auto _ : state) shared->logEvent("daily_notification", "day_reward", std::int64_t{2});
  if (state.thread_index() == 0) {
    delete sharedBench;
    sharedBench = nullptr;
  }
}
BENCHMARK(BM_LogEventContended)->Threads(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
