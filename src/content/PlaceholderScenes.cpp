#include "content/Scenes.h"
#include "game/common/SceneNames.h"
#include "content/UiKit.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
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

}  // namespace

void scenes::buildMainMenu(Engine& engine) {
  GameObject& canvas = placeholderCanvas(engine, "Courier Town", "Main menu placeholder: the menus are not built yet.");
  Button& play = ui::button(engine, canvas, "PlayButton", {{0.5f, 0.35f}, {0, 0}, {320, 90}}, "Level map");
  auto& link = play.gameObject().AddComponent<SceneLink>();
  link.scene = scene::LevelSelection;
  play.onClick.AddPersistent(link, [](Component& c) { static_cast<SceneLink&>(c).Open(); });
}

}  // namespace ct
