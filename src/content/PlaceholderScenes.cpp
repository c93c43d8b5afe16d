#include "content/Scenes.h"
#include "game/common/SceneNames.h"
#include "content/UiKit.h"
#include "game/progress/LevelManger.h"
#include "game/progress/SavedKeys.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

const Color kBackdrop{0.18f, 0.42f, 0.62f, 1};

GameObject& placeholderCanvas(Engine& engine, std::string_view title, std::string_view note) {
  GameObject& canvas = ui::canvas(engine, "Canvas");
  ui::image(engine, canvas, "Background", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, kBackdrop);
  ui::text(engine, canvas, "Title", {{0.5f, 0.8f}, {0, 0}, {1000, 80}}, title, 48, {1, 1, 1, 1});
  ui::text(engine, canvas, "Placeholder", {{0.5f, 0.62f}, {0, 0}, {1100, 60}}, note, 26, {1, 1, 1, 1});
  return canvas;
}

// Only sends the player on; the main menu screens replace it.
class SceneLink : public Behaviour<SceneLink> {
 public:
  std::string scene;
  void Open() { engine().scenes().LoadScene(scene); }
};

// Stands in for the result panel's "Next": records the level with three stars.
class PlaceholderFinish : public Behaviour<PlaceholderFinish> {
 public:
  void Finish() {
    if (auto* store = LevelManger::ins.get()) store->LevelCompleted(3);
    engine().scenes().LoadScene(scene::LevelSelection);
  }
};

}  // namespace

void scenes::buildMainScene(Engine& engine) {
  auto& settings = engine.settings();
  const std::string level = std::to_string(settings.GetInt(keys::CurrentLevel));
  GameObject& canvas = placeholderCanvas(engine, "Level " + level + " (" + settings.GetString(keys::Mode) + ")",
                                         "Delivery level placeholder: the level itself is not built yet.");
  Button& finish = ui::button(engine, canvas, "FinishButton", {{0.5f, 0.35f}, {0, 0}, {360, 90}}, "Finish (3 stars)");
  auto& handler = finish.gameObject().AddComponent<PlaceholderFinish>();
  finish.onClick.AddPersistent(handler, [](Component& c) { static_cast<PlaceholderFinish&>(c).Finish(); });
  Button& back = ui::button(engine, canvas, "BackButton", {{0.5f, 0.18f}, {0, 0}, {260, 80}}, "Level map");
  auto& link = back.gameObject().AddComponent<SceneLink>();
  link.scene = scene::LevelSelection;
  back.onClick.AddPersistent(link, [](Component& c) { static_cast<SceneLink&>(c).Open(); });
}

}  // namespace ct
