#include "content/Scenes.h"

#include <chrono>

#include "content/AdsContent.h"
#include "content/Bind.h"
#include "content/Splash.h"
#include "content/UiKit.h"
#include "game/common/BackKey.h"
#include "game/frontend/LinkNote.h"
#include "game/frontend/SettingsMenu.h"
#include "game/analytics/FbAnalytics.h"
#include "game/ads/Reader.h"
#include "game/promo/PromoCache.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

// Opens the first real screen once the advert configuration and its promotion pictures are
// in (at most a few seconds), so that the first screen already shows them.
class SceneStarter : public Behaviour<SceneStarter> {
 public:
  std::string next;
  Reader* reader = nullptr;
  void Update() override {
    const bool ready = !reader || (reader->state() == Reader::State::Done && promo::passesRunning() == 0);
    if (!ready && std::chrono::steady_clock::now() - started_ < kBootLongestWait) return;
    open();
    setEnabled(false);
  }
  void Start() override { started_ = std::chrono::steady_clock::now(); }

 private:
  std::chrono::steady_clock::time_point started_;
  void open() {
    engine().scenes().LoadScene(next);
  }
};

// What a Boot before this one left alive: the component on an object of that name.
template <class T>
T* kept(Engine& engine, std::string_view name) {
  for (auto* object : engine.FindAll(name))
    if (auto* component = object->GetComponent<T>()) return component;
  return nullptr;
}

constexpr int kLinkNoteSortingOrder = 1200;  // over the adverts and promotions

// The note shown when no program could open a link: the address, for the player to copy.
void buildLinkNote(Engine& engine) {
  GameObject& canvas = ui::canvas(engine, "LinkNote", kLinkNoteSortingOrder);
  engine.DontDestroyOnLoad(canvas);
  auto& note = canvas.AddComponent<LinkNote>();
  // Along the top between the corners' buttons, clear of PLAY and the menus down the sides.
  GameObject& panel = ui::rect(engine, canvas, "LinkNotePanel", {{0.5f, 1.0f}, {0, -110}, {740, 170}});
  ui::image(engine, panel, "Background", {{0.5f, 0.5f}, {0, 0}, {740, 170}}, {0.12f, 0.14f, 0.18f, 0.94f});
  ui::text(engine, panel, "LinkNoteTitle", {{0.5f, 0.5f}, {0, 50}, {700, 40}},
           "No web browser could be opened. The address is:", 26, {1, 1, 1, 1});
  Text& address = ui::text(engine, panel, "LinkNoteAddress", {{0.5f, 0.5f}, {0, 5}, {700, 36}}, "", 20,
                           {0.98f, 0.85f, 0.35f, 1});
  Button& ok = ui::button(engine, panel, "LinkNoteOk", {{0.5f, 0.5f}, {0, -52}, {140, 48}}, "OK");
  ui::onClick(ok, note, [](LinkNote& n) { n.Close(); });
  // Escape closes the note, and only the note, over whatever screen it shows on.
  auto& back = canvas.AddComponent<BackKey>();
  back.order = kLinkNoteSortingOrder;
  back.add(panel, &ok);
  note.panel = &panel;
  note.address = &address;
}

}  // namespace

void scenes::buildBoot(Engine& engine, const std::string& firstScene) {
  // The event log stays for the whole run: the level reports its results to it.
  if (!kept<FbAnalytics>(engine, "Analytics")) {
    GameObject& analytics = engine.CreateObject("Analytics");
    analytics.AddComponent<FbAnalytics>();
    engine.DontDestroyOnLoad(analytics);
  }
  // Loaded again, Boot finds the adverts, promotions and link note it built the first time still alive.
  Reader* reader = kept<Reader>(engine, "Reader");
  if (!reader) reader = &adscontent::buildPersistent(engine);
  if (!kept<LinkNote>(engine, "LinkNote")) buildLinkNote(engine);
  engine.audio().musicVolume = savedMusicVolume(engine.settings());
  engine.audio().effectsVolume = savedEffectsVolume(engine.settings());

  // What the window shows while the configuration is on its way.
  GameObject& splash = ui::canvas(engine, "Splash");
  buildSplashPicture(engine, splash);

  GameObject& boot = engine.CreateObject("Boot");
  auto& starter = boot.AddComponent<SceneStarter>();
  starter.next = firstScene;
  starter.reader = reader;
}

}  // namespace ct
