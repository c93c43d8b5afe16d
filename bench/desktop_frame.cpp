// CPU cost of drawing one frame, off screen through EGL on Mesa (llvmpipe where there is
// no graphics card). Each frame ends in glFinish, so the cost of a frame is all in the
// iteration; the CPU time is the calling thread's, the rasteriser's own threads aside.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/Renderer.h"
#include "app/desktop/SceneCache.h"
#include "content/Scenes.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/render/Camera.h"
#include "runtime/render/BlobShadow.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/RenderIndex.h"
#include "runtime/render/UiGraph.h"
#include "support/TempDir.h"

#include "OffscreenBench.h"

namespace {

using ct::bench::offscreen;
using ct::bench::warmUp;

// The level map of mode "Cofee", as the menu's "play" opens it.
struct LevelMap {
  ct::test::TempDir dir;
  std::unique_ptr<ct::Engine> engine;
  LevelMap() {
    engine = std::make_unique<ct::Engine>(ct::EngineOptions{dir.path()});
    ct::registerScenes(*engine);
    engine->settings().SetString("Mode", "Cofee");
    engine->scenes().LoadScene("LevelSelection");
    for (int i = 0; i < 4; ++i) engine->Step(1.0f / 60);
  }
};

// The main menu with its privacy window answered: the garage, the bike on its turntable.
struct MainMenu {
  ct::test::TempDir dir;
  std::unique_ptr<ct::Engine> engine;
  MainMenu() {
    engine = std::make_unique<ct::Engine>(ct::EngineOptions{dir.path()});
    ct::registerScenes(*engine);
    engine->settings().SetInt("Policy", 2);
    engine->scenes().LoadScene("MainMenu");
    // Past the loading cover.
    for (int i = 0; i < 120; ++i) engine->Step(1.0f / 60);
  }
};

// 400 boxes, cylinders and spheres in a grid, none of them static: instanced by shape.
struct ShapeGrid {
  ct::test::TempDir dir;
  std::unique_ptr<ct::Engine> engine;
  ShapeGrid() {
    engine = std::make_unique<ct::Engine>(ct::EngineOptions{dir.path()});
    auto& camera = engine->CreateObject("Main Camera");
    camera.transform().localPosition = {0, 12, -30};
    camera.transform().localRotation = ct::Quat::euler(20, 0, 0);
    camera.AddComponent<ct::Camera>();
    for (int i = 0; i < 400; ++i) {
      auto shape = static_cast<ct::PrimitiveShape>(i % 3);
      auto& r = ct::CreatePrimitive(*engine, shape, "Part", nullptr, {0.3f + (i % 7) * 0.1f, 0.5f, 0.6f, 1});
      r.transform().localPosition = {static_cast<float>(i % 20) * 3 - 30, 1, static_cast<float>(i / 20) * 3};
    }
    engine->Step(1.0f / 60);
  }
};

// A town: 24 x 24 lots of houses with roofs, doors, windows and trees along a grid of
// streets, all static, and 10 vehicles of six parts each with blob shadows, driving round.
struct Town {
  ct::test::TempDir dir;
  std::unique_ptr<ct::Engine> engine;
  std::vector<ct::GameObject*> vehicles;
  int staticShapes = 0;
  float clock = 0;

  ct::MeshRenderer& part(ct::PrimitiveShape shape, ct::GameObject* parent, ct::Vec3 at, ct::Vec3 size, ct::Color color,
                         bool isStatic) {
    auto& r = ct::CreatePrimitive(*engine, shape, "Part", parent, color);
    r.transform().localPosition = at;
    r.transform().localScale = size;
    r.isStatic = isStatic;
    staticShapes += isStatic;
    return r;
  }

  Town() {
    engine = std::make_unique<ct::Engine>(ct::EngineOptions{dir.path()});
    ct::Engine::Batch batch(*engine);
    auto& camera = engine->CreateObject("Main Camera");
    camera.transform().localPosition = {4, 9, -20};
    camera.transform().localRotation = ct::Quat::euler(14, 20, 0);
    camera.AddComponent<ct::Camera>();
    auto& sun = engine->CreateObject("Sun");
    sun.transform().localRotation = ct::Quat::euler(50, -30, 0);
    sun.AddComponent<ct::Light>();
    auto& town = engine->CreateObject("Town");
    constexpr int kLots = 24;
    constexpr float kPitch = 16;
    for (int i = 0; i <= kLots; i += 2) {
      const float at = static_cast<float>(i) * kPitch - 8;
      part(ct::PrimitiveShape::Box, &town, {at, 0.02f, kLots * kPitch / 2}, {8, 0.04f, kLots * kPitch}, {0.32f, 0.33f, 0.36f, 1}, true);
      part(ct::PrimitiveShape::Box, &town, {kLots * kPitch / 2, 0.025f, at}, {kLots * kPitch, 0.04f, 8}, {0.32f, 0.33f, 0.36f, 1}, true);
    }
    for (int x = 0; x < kLots; ++x)
      for (int z = 0; z < kLots; ++z) {
        auto& lot = engine->CreateObject("Lot", &town);
        lot.transform().localPosition = {static_cast<float>(x) * kPitch, 0, static_cast<float>(z) * kPitch};
        const float h = 4.0f + static_cast<float>((x * 7 + z * 3) % 5) * 2;
        const ct::Color wall{0.6f + static_cast<float>(x % 4) * 0.1f, 0.55f + static_cast<float>(z % 3) * 0.1f, 0.5f, 1};
        part(ct::PrimitiveShape::Box, &lot, {0, h / 2, 0}, {9, h, 8}, wall, true);
        part((x + z) % 2 ? ct::PrimitiveShape::Roof : ct::PrimitiveShape::Box, &lot, {0, h + 0.8f, 0}, {9.4f, 1.6f, 8.4f},
             {0.7f, 0.3f, 0.25f, 1}, true);
        part(ct::PrimitiveShape::Box, &lot, {0, 1, -4.02f}, {1, 2, 0.08f}, {0.35f, 0.22f, 0.15f, 1}, true);
        part(ct::PrimitiveShape::Box, &lot, {-2, h * 0.6f, -4.02f}, {1.1f, 1, 0.06f}, {0.55f, 0.75f, 0.9f, 1}, true);
        part(ct::PrimitiveShape::Box, &lot, {2, h * 0.6f, -4.02f}, {1.1f, 1, 0.06f}, {0.55f, 0.75f, 0.9f, 1}, true);
        part(ct::PrimitiveShape::Cylinder, &lot, {5.5f, 0.8f, -5.5f}, {0.3f, 0.8f, 0.3f}, {0.45f, 0.3f, 0.18f, 1}, true);
        part(ct::PrimitiveShape::Cone, &lot, {5.5f, 2.6f, -5.5f}, {1.8f, 2.4f, 1.8f}, {0.22f, 0.55f, 0.25f, 1}, true);
      }
    for (int v = 0; v < 10; ++v) {
      auto& vehicle = engine->CreateObject("Vehicle");
      vehicle.AddComponent<ct::BlobShadow>().radius = 2.2f;
      const ct::Color paint{0.9f, 0.2f + static_cast<float>(v) * 0.07f, 0.15f, 1};
      part(ct::PrimitiveShape::Box, &vehicle, {0, 1.1f, 0}, {1.9f, 1.4f, 4}, paint, false);
      part(ct::PrimitiveShape::Box, &vehicle, {0, 2.0f, -0.3f}, {1.7f, 0.6f, 2}, paint, false);
      for (float x : {-0.95f, 0.95f})
        for (float z : {-1.3f, 1.3f}) {
          auto& wheel = part(ct::PrimitiveShape::Torus, &vehicle, {x, 0.4f, z}, {0.8f, 0.9f, 0.8f}, {0.1f, 0.1f, 0.1f, 1}, false);
          wheel.transform().localRotation = ct::Quat::euler(0, 0, 90);
        }
      vehicles.push_back(&vehicle);
    }
    drive();
  }

  // Each frame the vehicles move along the first streets.
  void drive() {
    clock += 1.0f / 60;
    for (std::size_t v = 0; v < vehicles.size(); ++v) {
      const float along = std::fmod(clock * 12 + static_cast<float>(v) * 14, 160.0f);
      vehicles[v]->transform().localPosition = {static_cast<float>(v % 3) * 32 - 9 + static_cast<float>(v / 3) * 1.5f, 0, along};
    }
  }
};

void reportCounts(benchmark::State& state, const ct::desktop::FrameCounts& counts) {
  state.counters["ui"] = static_cast<double>(counts.uiElements);
  state.counters["uiDraws"] = static_cast<double>(counts.uiDrawCalls);
  state.counters["shapes"] = static_cast<double>(counts.shapes);
  state.counters["draws"] = static_cast<double>(counts.sceneDrawCalls);
  state.counters["triangles"] = static_cast<double>(counts.triangles);
}

void drawFrames(benchmark::State& state, ct::Engine& engine) {
  auto& renderer = offscreen().renderer();
  offscreen().makeCurrent();
  ct::bench::ProcessCpuPerFrame cpu;
  for (auto _ : state) {
    renderer.draw(engine, 1280, 720);
    glFinish();
  }
  cpu.report(state);
  reportCounts(state, renderer.counts());
}

void DrawLevelMap(benchmark::State& state) {
  LevelMap scene;
  warmUp(*scene.engine);
  drawFrames(state, *scene.engine);
}
BENCHMARK(DrawLevelMap)->Unit(benchmark::kMillisecond);

// One drawn frame of the main menu while its turntable turns, as many steps of the game
// apart as the window lets a slow turn wait between drawn frames.
void DrawMainMenu(benchmark::State& state) {
  MainMenu scene;
  warmUp(*scene.engine);
  auto& renderer = offscreen().renderer();
  offscreen().makeCurrent();
  ct::bench::ProcessCpuPerFrame cpu;
  for (auto _ : state) {
    for (int i = 0; i < ct::desktop::Renderer::kSlowMotionFrames; ++i) scene.engine->Step(1.0f / 60);
    renderer.draw(*scene.engine, 1280, 720);
    glFinish();
  }
  cpu.report(state);
  reportCounts(state, renderer.counts());
}
BENCHMARK(DrawMainMenu)->Unit(benchmark::kMillisecond);

void DrawShapeGrid(benchmark::State& state) {
  ShapeGrid scene;
  warmUp(*scene.engine);
  drawFrames(state, *scene.engine);
}
BENCHMARK(DrawShapeGrid)->Unit(benchmark::kMillisecond);

// Frames of the town with its vehicles driving, each one drawn and finished.
void drawDriving(benchmark::State& state, Town& scene) {
  warmUp(*scene.engine);
  auto& renderer = offscreen().renderer();
  offscreen().makeCurrent();
  ct::bench::ProcessCpuPerFrame cpu;
  for (auto _ : state) {
    scene.drive();
    renderer.draw(*scene.engine, 1280, 720);
    glFinish();
  }
  cpu.report(state);
  state.counters["triangles"] = static_cast<double>(renderer.counts().triangles);
  state.counters["shapes"] = static_cast<double>(renderer.counts().shapes);
  state.counters["draws"] = static_cast<double>(renderer.counts().sceneDrawCalls);
}

void DrawTown(benchmark::State& state) {
  Town scene;
  drawDriving(state, scene);
  state.counters["static"] = scene.staticShapes;
}
BENCHMARK(DrawTown)->Unit(benchmark::kMillisecond);

// The same town with nothing marked static: every shape an instance, every frame.
void DrawTownUnbatched(benchmark::State& state) {
  Town scene;
  for (auto* r : ct::RenderIndex::of(*scene.engine).meshes()) r->isStatic = false;
  drawDriving(state, scene);
}
BENCHMARK(DrawTownUnbatched)->Unit(benchmark::kMillisecond);

// Walking the level map's UI model alone, without any drawing.
void CollectLevelMapUi(benchmark::State& state) {
  LevelMap scene;
  for (auto _ : state) benchmark::DoNotOptimize(ct::collectUi(*scene.engine));
}
BENCHMARK(CollectLevelMapUi)->Unit(benchmark::kMillisecond);

// What the renderer does each frame to know the scene: bring its cache up to date (the
// vehicles moved), against walking the whole scene as it used to, casting every component
// and multiplying every world matrix.
void UpdateTownCache(benchmark::State& state) {
  Town scene;
  std::array<float, ct::kPrimitiveShapeCount> radii{};
  radii.fill(1.0f);
  ct::desktop::SceneCache cache(radii);
  for (auto _ : state) {
    scene.drive();
    cache.update(*scene.engine);
    benchmark::DoNotOptimize(cache.moving().data());
  }
  state.counters["moving"] = static_cast<double>(cache.moving().size());
}
BENCHMARK(UpdateTownCache)->Unit(benchmark::kMillisecond);

void walk(const std::vector<ct::GameObject*>& level, const ct::Mat4& parent, std::vector<ct::desktop::PlacedShape>& out) {
  for (ct::GameObject* object : level) {
    if (!object->activeInHierarchy() || object->destroyed()) continue;
    const ct::Mat4 world = parent * object->transform().localMatrix();
    for (const auto& c : object->components())
      if (auto* r = dynamic_cast<const ct::MeshRenderer*>(c.get()); r && r->enabled()) out.push_back({r, world, {}, 0});
    walk(object->transform().children(), world, out);
  }
}

void WalkTownScene(benchmark::State& state) {
  Town scene;
  std::vector<ct::desktop::PlacedShape> shapes;
  for (auto _ : state) {
    scene.drive();
    shapes.clear();
    walk(scene.engine->roots(), ct::Mat4::identity(), shapes);
    benchmark::DoNotOptimize(shapes.data());
  }
  state.counters["shapes"] = static_cast<double>(shapes.size());
}
BENCHMARK(WalkTownScene)->Unit(benchmark::kMillisecond);

// Walking the town's UI model (no UI, 4,000 objects to look through), without any drawing.
void CollectTownUi(benchmark::State& state) {
  Town scene;
  for (auto _ : state) benchmark::DoNotOptimize(ct::collectUi(*scene.engine));
}
BENCHMARK(CollectTownUi)->Unit(benchmark::kMillisecond);

// Floor: a frame that only clears the screen and waits for the card.
void FloorClearFrame(benchmark::State& state) {
  LevelMap scene;
  ct::bench::clearFramesOnly(state, *scene.engine);
}
BENCHMARK(FloorClearFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
