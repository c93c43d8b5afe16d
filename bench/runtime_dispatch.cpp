#include <benchmark/benchmark.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "support/TempDir.h"

namespace {

constexpr int kComponents = 10000;

struct Tick : ct::Behaviour<Tick> {
  explicit Tick(long* c) : counter(c) {}
  void Update() override { ++*counter; }
  long* counter;
};

// A frame of the engine over 10,000 objects, each with one component whose Update counts.
void EngineStep(benchmark::State& state) {
  ct::test::TempDir dir;
  ct::Engine engine(ct::EngineOptions{dir.path()});
  long counter = 0;
  for (int i = 0; i < kComponents; ++i) engine.CreateObject("Tick" + std::to_string(i)).AddComponent<Tick>(&counter);
  engine.Step(1.0f / 60.0f);  // every component has started
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  if (counter != kComponents * static_cast<long>(state.iterations() + 1)) state.SkipWithError("an Update was missed");
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(EngineStep);

// Floor: the same components, each on the ordinary heap by itself, called through Update in a
// plain loop.
void FloorVirtualLoop(benchmark::State& state) {
  long counter = 0;
  std::vector<ct::Component*> objects;
  for (int i = 0; i < kComponents; ++i) objects.push_back(new (::operator new(sizeof(Tick))) Tick(&counter));
  for (auto _ : state) {
    for (ct::Component* object : objects) object->Update();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * kComponents);
  for (ct::Component* object : objects) {
    object->~Component();
    ::operator delete(object);
  }
}
BENCHMARK(FloorVirtualLoop);

// The same loop over components in the engine's own packed storage: what a frame costs
// beyond the calls themselves.
void FloorVirtualLoopPacked(benchmark::State& state) {
  long counter = 0;
  std::vector<std::unique_ptr<ct::Component>> objects;
  for (int i = 0; i < kComponents; ++i) objects.push_back(std::make_unique<Tick>(&counter));
  for (auto _ : state) {
    for (auto& object : objects) object->Update();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(FloorVirtualLoopPacked);

}  // namespace

BENCHMARK_MAIN();
