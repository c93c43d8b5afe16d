#include "content/LevelReplay.h"

#include <algorithm>
#include <cmath>

#include "content/UiKit.h"
#include "content/UiPalette.h"
#include "game/common/BackKey.h"
#include "game/gameplay/GameManager.h"
#include "game/progress/SavedKeys.h"
#include "game/replay/BestRunBadge.h"
#include "game/replay/BestRuns.h"
#include "game/replay/Ghost.h"
#include "game/replay/RunRecorder.h"
#include "game/replay/WatchControls.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/render/MergedShapes.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

const Color kGhostTint{0.6f, 0.9f, 1.0f, 0.5f};

// Parts smaller than this (a face's eyes, nose and ears, hands, a neck) are left out of the
// ghost: they hardly show through its tint, and each costs the software rasteriser its vertices.
constexpr float kSmallestGhostPart = 0.14f;  // metres across

// A part within the bounds of the shape it hangs from (a wheel's rim, hub and spokes in its
// tyre) is inside it: the ghost shows its shell only, and each layer inside is more pixels to tint.
bool insideParentShape(const GameObject& parent, const GameObject& part) {
  const auto* shape = parent.GetComponent<MeshRenderer>();
  if (!shape || !shape->enabled() || !shape->material) return false;
  const Mat4 m = part.transform().localMatrix();
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) {
        const Vec3 corner = m.transformPoint({x, y, z});
        if (std::max({std::abs(corner.x), std::abs(corner.y), std::abs(corner.z)}) > 0.501f) return false;
      }
  return true;
}

// Every shape shown under `object` (the arrow aside), placed in `object`'s units by `place`.
void collectParts(const GameObject& object, const Mat4& place, const GameObject* arrow, std::vector<MergedShapes::Part>& out) {
  for (const GameObject* child : object.transform().children()) {
    if (child == arrow || !child->activeSelf()) continue;
    const Mat4 at = place * child->transform().localMatrix();
    if (const auto* r = child->GetComponent<MeshRenderer>(); r && r->enabled() && r->material &&
                                                              at.largestScale() >= kSmallestGhostPart &&
                                                              !insideParentShape(object, *child)) {
      const Color c = r->material->color;
      out.push_back({r->shape, at,
                     {(c.r + kGhostTint.r) / 2, (c.g + kGhostTint.g) / 2, (c.b + kGhostTint.b) / 2, kGhostTint.a}});
    }
    collectParts(*child, at, arrow, out);
  }
}

// A see-through copy of the vehicle's looks (and its rider) as it stands: its outer shapes
// but the smallest, tinted, with fewer sides round their curves than any shape of the town
// has, at any distance, and merged into one mesh, drawn in a draw or a few however many parts
// it has.
GameObject& ghostOf(Engine& engine, const GameObject& vehicle, const GameObject* arrow) {
  GameObject& ghost = engine.CreateObject("Ghost");
  std::vector<MergedShapes::Part> parts;
  collectParts(vehicle, Mat4::identity(), arrow, parts);
  auto& looks = ghost.AddComponent<MergedShapes>();
  looks.setParts(std::move(parts));
  looks.coarser = 3;  // stand-ins, coarser than the coarsest detail
  ghost.SetActive(false);
  return ghost;
}

void buildGhost(Engine& engine, GameManager& gm, std::shared_ptr<const replay::RunRecord> run, GameObject& canvas) {
  const int index = run->header.vehicle;
  if (index < 0 || index >= static_cast<int>(gm.Player.size()) || !gm.Player[static_cast<std::size_t>(index)].player_vehicle)
    return;
  const Players& car = gm.Player[static_cast<std::size_t>(index)];
  GameObject& holder = engine.CreateObject("GhostRun");
  auto& ghost = holder.AddComponent<replay::Ghost>();
  ghost.run = std::move(run);
  ghost.body = &ghostOf(engine, *car.player_vehicle, car.Arrow);
  Text& gap = ui::text(engine, canvas, "GhostGap", {{0.5f, 1}, {0, -185}, {420, 50}}, "", 30, ui::kWhite);
  gap.gameObject().SetActive(false);
  ghost.gap = &gap;
}

// One bar under the clock, clear of the touch controls the recorded run may press.
void buildWatchControls(Engine& engine) {
  GameObject& canvas = ui::canvas(engine, "WatchCanvas", 50);
  GameObject& bar = ui::image(engine, canvas, "WatchBar", {{0.5f, 1}, {0, -135}, {980, 64}}, {0.05f, 0.08f, 0.15f, 0.8f})
                        .gameObject();
  GameObject& holder = engine.CreateObject("WatchControls");
  auto& controls = holder.AddComponent<replay::WatchControls>();
  controls.status = &ui::text(engine, bar, "WatchStatus", {{0, 0.5f}, {225, 0}, {420, 50}}, "Best run", 22, ui::kWhite);
  auto add = [&](const char* name, float x, const char* label, auto call) -> Button& {
    Button& b = ui::button(engine, bar, name, {{0, 0.5f}, {x, 0}, {116, 50}}, label);
    b.onClick.AddPersistent(controls, call);
    return b;
  };
  Button& pause = add("WatchPause", 500, "Pause", [](Component& c) { static_cast<replay::WatchControls&>(c).togglePause(); });
  controls.pauseLabel = pause.gameObject().GetComponentInChildren<Text>();
  add("Watch1x", 624, "1x", [](Component& c) { static_cast<replay::WatchControls&>(c).setSpeed(1); });
  add("Watch2x", 748, "2x", [](Component& c) { static_cast<replay::WatchControls&>(c).setSpeed(2); });
  Button& back = add("WatchBack", 872, "Back", [](Component& c) { static_cast<replay::WatchControls&>(c).back(); });
  canvas.AddComponent<BackKey>().add(canvas, &back);
}

void addWatchButton(Engine& engine, GameManager& gm) {
  if (!gm.LevelCompletionPanel) return;
  // Its own row between the amounts and the commands, as far from each.
  Button& watch = ui::button(engine, *gm.LevelCompletionPanel, "WatchBest", {{0.5f, 0.5f}, {0, -131}, {260, 50}},
                             "Watch best run", {0.55f, 0.8f, 0.95f, 1});
  if (auto* label = watch.gameObject().GetComponentInChildren<Text>()) label->fontSize = 24;
  // Its badge shows it once the window is up, when this attempt has had its chance to be kept.
  auto& badge = watch.gameObject().AddComponent<replay::BestRunBadge>();
  badge.watch = &watch;
  watch.onClick.AddPersistent(badge, [](Component& c) { static_cast<replay::BestRunBadge&>(c).Watch(); });
}

}  // namespace

void buildRunExtras(Engine& engine, GameManager& gm, const replay::RunRecorder& recorder) {
  if (recorder.watching()) {
    buildWatchControls(engine);
    return;
  }
  addWatchButton(engine, gm);
  if (recorder.playback()) return;
  if (engine.settings().GetInt(keys::Ghosts, 1) == 0) return;
  auto& settings = engine.settings();
  auto file = replay::bestRunPath(engine.application().persistentDataPath, settings.GetString(keys::Mode),
                                  settings.GetInt(keys::CurrentLevel), settings.GetInt(keys::CurrentVehicleIndex));
  if (!file) return;
  auto run = replay::loadBestRun(*file);
  if (!run) return;
  GameObject* canvas = engine.Find("Canvas");
  if (canvas) buildGhost(engine, gm, std::move(run), *canvas);
}

}  // namespace ct
