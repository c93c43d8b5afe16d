/*
 * Lays out the loading screen and hands its parts to a Loading component, which gets the progress
 * bar, the tip line, the two mode panels and the name of the scene to go to. The texts and the
 * usual next scene come from the loading config; the saved mode can change the destination.
 */
#include "content/Assets.h"
#include "content/Scenes.h"
#include "content/AdsContent.h"
#include "game/common/SceneNames.h"
#include "game/progress/SavedKeys.h"
#include "runtime/SavedSettings.h"
#include "content/UiKit.h"
#include "game/frontend/Loading.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct {

void scenes::buildLoading(Engine& engine) {
  const auto config = assets::loading();
  GameObject& canvas = ui::canvas(engine, "Canvas");
  ui::image(engine, canvas, "Background", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, {0.12f, 0.14f, 0.2f, 1});
  ui::text(engine, canvas, "Title", {{0.5f, 0.7f}, {0, 0}, {900, 80}}, "Loading...", 48, {1, 1, 1, 1});
  ui::image(engine, canvas, "BarBack", {{0.5f, 0.4f}, {0, 0}, {800, 40}}, {0.3f, 0.3f, 0.35f, 1});
  // Same place and size as BarBack and created after it, so the filled part covers the dark track.
  // It starts at 0, an empty bar.
  Image& bar = ui::image(engine, canvas, "Bar", {{0.5f, 0.4f}, {0, 0}, {800, 40}}, {0.98f, 0.8f, 0.24f, 1});
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.fillAmount = 0.0f;

  GameObject& single = ui::rect(engine, canvas, "SingleModePanel", {{0.5f, 0.2f}, {0, 0}, {900, 120}});
  Text& tip = ui::text(engine, single, "Tip", {{0.5f, 0.5f}, {0, 0}, {900, 60}}, "", 26, {1, 1, 1, 1});
  // Both panels take the same spot on the screen, so only one may show at a time; the single one
  // is left on.
  GameObject& multi = ui::rect(engine, canvas, "MultiModePanel", {{0.5f, 0.2f}, {0, 0}, {900, 120}});
  Text& player1 = ui::text(engine, multi, "Player1", {{0.25f, 0.5f}, {0, 0}, {400, 60}}, "", 30, {1, 1, 1, 1});
  Text& player2 = ui::text(engine, multi, "Player2", {{0.75f, 0.5f}, {0, 0}, {400, 60}}, "", 30, {1, 1, 1, 1});
  multi.SetActive(false);

  adscontent::attachLoadingAdTriggers(engine, canvas);

  GameObject& screen = engine.CreateObject("LoadingScreen");
  auto& loading = screen.AddComponent<Loading>();
  // The config's scene is set first as the default, and the parking mode then replaces it.
  loading.Next_Loaded_scene = config.Next_Loaded_scene;
  // The parking levels are a scene of their own.
  if (engine.settings().GetString(keys::Mode) == keys::mode::Parking) loading.Next_Loaded_scene = std::string(scene::BikeParking);
  loading.img = &bar;
  loading.display_text = &tip;
  loading.instructions = config.tips;
  loading.singlemodepanel = &single;
  loading.multimodepanel = &multi;
  loading.player1text = &player1;
  loading.player2text = &player2;
  loading.Other_players_names = config.Other_players_names;
}

}  // namespace ct
