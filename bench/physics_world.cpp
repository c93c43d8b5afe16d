#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "content/VehicleBuilder.h"
#include "game/kit/AIDriver.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/physics/Rigidbody.h"
#include "support/TempDir.h"

namespace {

constexpr float kFixed = 0.02f;

// A town-sized block layout: ground, 40 x 40 buildings, kerbs and lamp posts in one static compound.
void buildTown(ct::Engine& engine) {
  ct::GameObject& ground = engine.CreateObject("Ground");
  ground.transform().localPosition = {0, -0.5f, 0};
  ground.AddComponent<ct::BoxCollider>().size = {800, 1, 800};
  ct::GameObject& town = engine.CreateObject("Town");
  auto& blocks = town.AddComponent<ct::CompoundCollider>();
  std::mt19937 random(3);
  std::uniform_real_distribution<float> height(4, 30);
  for (int x = 0; x < 40; ++x)
    for (int z = 0; z < 40; ++z) {
      const float cx = -390.0f + x * 20.0f, cz = -390.0f + z * 20.0f;
      if (x % 5 == 2 || z % 5 == 2) continue;  // streets
      const float h = height(random);
      blocks.boxes.push_back({{cx, h / 2, cz}, {12, h, 12}, {}});
      blocks.boxes.push_back({{cx + 7, 0.1f, cz}, {0.3f, 0.2f, 14}, {}});
      blocks.boxes.push_back({{cx + 7.5f, 2, cz + 6}, {0.2f, 4, 0.2f}, {}});
    }
}

struct Level {
  ct::test::TempDir dir;
  std::unique_ptr<ct::Engine> engine = std::make_unique<ct::Engine>(ct::EngineOptions{dir.path()});

  explicit Level(bool withWorld) {
    if (!withWorld) return;
    buildTown(*engine);
    // 10 vehicles on the streets, all driving in circles; 50 checkpoint triggers along them.
    for (int i = 0; i < 10; ++i) {
      auto& v = ct::buildVehicle(*engine, i % 4, {-390.0f + 2 * 20.0f + (i % 2) * 4.0f, 0, -300.0f + i * 30.0f},
                                 ct::Quat::identity());
      auto* driver = v.GetComponent<ct::AIDriver>();
      driver->mode = ct::AIDriver::Mode::Waypoints;
      for (int k = 0; k < 4; ++k) {
        auto& w = engine->CreateObject("Waypoint");
        w.transform().localPosition = v.transform().position() + ct::Vec3{k == 1 || k == 2 ? 4.0f : -4.0f, 0, k < 2 ? 0.0f : 20.0f};
        driver->waypoints.push_back(&w);
      }
    }
    for (int i = 0; i < 50; ++i) {
      auto& t = engine->CreateObject("CheckPoint" + std::to_string(i));
      t.tag = "CheckPoint";
      t.transform().localPosition = {-350.0f + (i % 2) * 4.0f, 1.5f, -380.0f + i * 15.0f};
      auto& box = t.AddComponent<ct::BoxCollider>();
      box.isTrigger = true;
      box.size = {6, 3, 1};
    }
    for (int i = 0; i < 100; ++i) engine->Step(kFixed);  // settled and moving
  }
};

// One fixed step of a level-sized world: the vehicles' wheel rays and forces, the Bullet step
// and the contact events.
void FixedStepLevel(benchmark::State& state) {
  Level level(true);
  for (auto _ : state) level.engine->Step(kFixed);
  int moving = 0;
  for (auto* root : level.engine->roots())
    if (auto* body = root->GetComponent<ct::Rigidbody>(); body && !body->IsSleeping()) ++moving;
  state.counters["awake"] = moving;
  if (moving < 10) state.SkipWithError("the vehicles are not all awake");
  state.SetLabel("town compound + 10 vehicles + 50 triggers");
}
BENCHMARK(FixedStepLevel)->Unit(benchmark::kMillisecond);

// Floor: the same step of an engine with nothing in it.
void FixedStepEmpty(benchmark::State& state) {
  Level level(false);
  for (auto _ : state) level.engine->Step(kFixed);
}
BENCHMARK(FixedStepEmpty)->Unit(benchmark::kMillisecond);

// 1,000 rays along and across the streets, some hitting buildings, some the ground.
void Raycasts1000(benchmark::State& state) {
  Level level(true);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> spot(-380, 380), dir(-1, 1);
  std::vector<std::pair<ct::Vec3, ct::Vec3>> rays;
  for (int i = 0; i < 1000; ++i) rays.push_back({{spot(random), 1.5f, spot(random)}, {dir(random), -0.1f, dir(random)}});
  int hits = 0;
  for (auto _ : state) {
    for (auto& [origin, direction] : rays) hits += ct::Physics::Raycast(origin, direction, 100).has_value();
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(Raycasts1000)->Unit(benchmark::kMillisecond);

// Floor: the same rays into a world with nothing to hit.
void Raycasts1000Empty(benchmark::State& state) {
  Level level(false);
  int hits = 0;
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) hits += ct::Physics::Raycast({0, 1, 0}, {1, -0.1f, 0}, 100).has_value();
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(Raycasts1000Empty)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
