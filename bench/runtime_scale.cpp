#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "support/TempDir.h"

namespace {

constexpr int kObjects = 20000;

// What a walker or a parcel carries: one component that only wakes up.
struct Marker : ct::Behaviour<Marker> {
  int awakes = 0;
  void Awake() override { ++awakes; }
};

// The same objects without the engine: a name, a child list and one heap block for the component.
struct PlainObject {
  explicit PlainObject(std::string n) : name(std::move(n)) {}
  std::string name;
  std::vector<PlainObject*> children;
  std::unique_ptr<int> component = std::make_unique<int>(0);
};

// 20,000 children of one drop point, each given to Destroy, gone at the end of the frame.
void DestroyManyChildren(benchmark::State& state) {
  ct::test::TempDir dir;
  ct::Engine engine(ct::EngineOptions{dir.path()});
  auto& dropPoint = engine.CreateObject("DropPoint");
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<ct::GameObject*> children;
    children.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
      children.push_back(&engine.CreateObject("Parcel" + std::to_string(i), &dropPoint));
      children.back()->AddComponent<Marker>();
    }
    engine.Step(1.0f / 60.0f);
    state.ResumeTiming();
    for (ct::GameObject* child : children) engine.Destroy(*child);
    engine.Step(1.0f / 60.0f);
  }
  if (dropPoint.transform().childCount() != 0 || engine.objectCount() != 1) state.SkipWithError("children were left");
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(DestroyManyChildren)->Unit(benchmark::kMillisecond);

// Floor: the same number of plain objects unlinked from one parent and freed in a loop.
void FloorFreeManyChildren(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    PlainObject parent("DropPoint");
    std::vector<std::unique_ptr<PlainObject>> owned;
    owned.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
      owned.push_back(std::make_unique<PlainObject>("Parcel" + std::to_string(i)));
      parent.children.push_back(owned.back().get());
    }
    state.ResumeTiming();
    parent.children.clear();
    owned.clear();
    benchmark::DoNotOptimize(parent.children.data());
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(FloorFreeManyChildren)->Unit(benchmark::kMillisecond);

// A scene of 20,000 roots loaded again: every root destroyed, the scene built afresh.
void ReloadSceneOfManyRoots(benchmark::State& state) {
  ct::test::TempDir dir;
  ct::Engine engine(ct::EngineOptions{dir.path()});
  engine.scenes().Register("Town", [](ct::Engine& e) {
    for (int i = 0; i < kObjects; ++i) e.CreateObject("House" + std::to_string(i)).AddComponent<Marker>();
  });
  engine.scenes().LoadScene("Town");
  engine.Step(1.0f / 60.0f);
  for (auto _ : state) {
    engine.scenes().LoadScene("Town");
    engine.Step(1.0f / 60.0f);
  }
  if (engine.objectCount() != kObjects || engine.roots().size() != kObjects) state.SkipWithError("the scene is not whole");
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(ReloadSceneOfManyRoots)->Unit(benchmark::kMillisecond);

// Floor: the same number of plain roots freed and made again in a loop.
void FloorRebuildManyRoots(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainObject>> roots;
  for (auto _ : state) {
    roots.clear();
    roots.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) roots.push_back(std::make_unique<PlainObject>("House" + std::to_string(i)));
    benchmark::DoNotOptimize(roots.data());
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(FloorRebuildManyRoots)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
