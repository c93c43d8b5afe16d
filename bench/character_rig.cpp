#include <benchmark/benchmark.h>

#include <string>

#include "game/common/CharacterBuilder.h"
#include "game/common/CharacterRig.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/animation/Animator.h"
#include "support/TempDir.h"

namespace {

constexpr int kFigures = 50;

// A town's worth of walking pedestrians: one frame of the engine with their animators and rigs.
void WalkingFigures(benchmark::State& state) {
  ct::test::TempDir dir;
  ct::Engine engine(ct::EngineOptions{dir.path()});
  for (int i = 0; i < kFigures; ++i) {
    ct::GameObject& c = ct::BuildCharacter(engine, {}, ct::CharacterKind::Pedestrian, "P" + std::to_string(i));
    c.transform().setPosition({static_cast<float>(i % 10) * 2, 0, static_cast<float>(i / 10) * 2});
    c.GetComponent<ct::Animator>()->SetBool("walk", true);
  }
  engine.Step(1.0f / 60.0f);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * kFigures);
}
BENCHMARK(WalkingFigures);

// Floor: the same engine frame over the same objects with no animator or rig on them.
void StillFigures(benchmark::State& state) {
  ct::test::TempDir dir;
  ct::Engine engine(ct::EngineOptions{dir.path()});
  for (int i = 0; i < kFigures; ++i) {
    ct::GameObject& c = ct::BuildCharacter(engine, {}, ct::CharacterKind::Pedestrian, "P" + std::to_string(i));
    c.GetComponent<ct::Animator>()->setEnabled(false);
    c.GetComponent<ct::CharacterRig>()->setEnabled(false);
  }
  engine.Step(1.0f / 60.0f);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * kFigures);
}
BENCHMARK(StillFigures);

}  // namespace

BENCHMARK_MAIN();
