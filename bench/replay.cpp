// Recorded runs: what recording costs a frame beside copying the frame's input (its floor),
// how large a two-minute run's file is, and how long `replay` takes to play one again
// without drawing beside the same frames played from the player's side.
#include <benchmark/benchmark.h>

#include "LevelGame.h"
#include "game/gameplay/LevelAutopilot.h"
#include "game/replay/RunFile.h"
#include "game/replay/RunRecorder.h"
#include "runtime/Input.h"

namespace {

using ct::bench::kFrame;

// Level 12 by the autopilot after a minute and a half at the briefing: about two minutes.
std::shared_ptr<const ct::replay::RunRecord> twoMinuteRun() {
  // Played once per process, on first use: both benchmarks that call this get the same const
  // record and call it ahead of their timed loops, so the ride is not measured.
  static std::shared_ptr<const ct::replay::RunRecord> run = [] {
    ct::bench::LevelGame game;
    game.engine->scenes().LoadScene("MainScene");
    // At 60 frames a second, 5400 frames are the 90 seconds of waiting and the other 240 add 4
    // seconds.
    game.frames(240 + 5400);
    game.click("Answer");
    game.frames(60);
    game.click("Start");
    ct::LevelAutopilot pilot(*game.engine);
    // Gives up after 18000 frames, five minutes, so a ride that never ends cannot hang the
    // benchmark.
    for (int i = 0; i < 60 * 300 && pilot.step() == ct::LevelAutopilot::Outcome::Playing; ++i) game.frames(1);
    game.frames(2);
    auto* recorder = ct::replay::RunRecorder::Ins.get();
    // A copy, because the record has to outlive the game, which is destroyed when this lambda
    // returns.
    auto kept = std::make_shared<ct::replay::RunRecord>(recorder->recorded());
    // The replay benchmark compares its outcome with this; a run without a result gets a default
    // one.
    kept->header.result = recorder->result().value_or(ct::replay::RunResult{});
    return kept;
  }();
  return run;
}

ct::Input drivingInput() {
  ct::Input input;
  input.setAxis("Horizontal", 0.37f);
  input.setAxis("Vertical", 1.0f);
  input.setAxis("Mouse X", 0.0f);
  input.setAxis("Mouse Y", 0.0f);
  input.pressKey("space");
  return input;
}

void BM_RecordFrame(benchmark::State& state) {
  ct::bench::LevelGame game;
  game.engine->scenes().LoadScene("MainScene");
  game.frames(1);
  auto* recorder = ct::replay::RunRecorder::Ins.get();
  ct::Input input = drivingInput();
  float seconds = kFrame;
  int n = 0;
  for (auto _ : state) {
    // The steering runs 0.01, 0.02 up to 0.99, then 0, so no two successive frames carry the same
    // input.
    input.setAxis("Horizontal", static_cast<float>(++n % 100) / 100);
    recorder->beforeStep(seconds, input);
    // The fixed iteration count has to stay below the recorder's frame limit, or the benchmark
    // ends with an error.
    if (recorder->frames() >= ct::replay::kMaxFrames - 1) state.SkipWithError("run full");
  }
}
BENCHMARK(BM_RecordFrame)->Iterations(200000);

void BM_CopyFrameInput(benchmark::State& state) {
  ct::Input input = drivingInput();
  std::vector<ct::Input> kept;
  // Matches the iteration count below, so the vector never reallocates inside the timed loop;
  // change both together.
  kept.reserve(200000);
  int n = 0;
  for (auto _ : state) {
    input.setAxis("Horizontal", static_cast<float>(++n % 100) / 100);
    kept.push_back(input);
  }
}
BENCHMARK(BM_CopyFrameInput)->Iterations(200000);

void BM_TwoMinuteRunFile(benchmark::State& state) {
  auto run = twoMinuteRun();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = ct::replay::encodeRun(*run).size();
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["frames"] = static_cast<double>(run->frames.size());
  state.counters["seconds"] = static_cast<double>(run->frames.size()) * kFrame;
}
BENCHMARK(BM_TwoMinuteRunFile)->Unit(benchmark::kMillisecond);

// Each iteration times a whole new game: engine set-up, level load, playback and teardown.
void BM_ReplayTwoMinuteRun(benchmark::State& state) {
  auto run = twoMinuteRun();
  bool matched = true;
  for (auto _ : state) {
    ct::bench::LevelGame game;
    ct::replay::RunRecorder::armPlayback(run, false);
    game.engine->scenes().LoadScene("MainScene");
    game.engine->Step(0);
    auto* recorder = ct::replay::RunRecorder::Ins.get();
    while (recorder && !recorder->finished() && recorder->frames() < run->frames.size()) game.engine->Step(0);
    // One mismatch in any iteration sticks; a missing recorder or a replay that ends without a
    // result counts as one.
    matched = matched && recorder && recorder->result() == run->header.result;
  }
  if (!matched) state.SkipWithError("the replay did not reach the recorded result");
  state.counters["frames"] = static_cast<double>(run->frames.size());
}
BENCHMARK(BM_ReplayTwoMinuteRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
