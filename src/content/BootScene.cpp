#include "content/Scenes.h"
#include "content/AdsContent.h"
#include "game/analytics/FbAnalytics.h"
#include "game/progress/SavedKeys.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"

namespace ct {
namespace {

// Opens the first real screen on the first frame.
class SceneStarter : public Behaviour<SceneStarter> {
 public:
  std::string next;
  void Start() override {
    // Until the garage is there to choose, a first run plays the "Cofee" levels.
    auto& settings = engine().settings();
    if (settings.GetString(keys::Mode).empty()) settings.SetString(keys::Mode, keys::mode::Cofee);
    engine().scenes().LoadScene(next);
  }
};

}  // namespace

void scenes::buildBoot(Engine& engine, const std::string& firstScene) {
  // The event log stays for the whole run: the level reports its results to it.
  GameObject& analytics = engine.CreateObject("Analytics");
  analytics.AddComponent<FbAnalytics>();
  engine.DontDestroyOnLoad(analytics);
  adscontent::buildPersistent(engine);

  GameObject& boot = engine.CreateObject("Boot");
  boot.AddComponent<SceneStarter>().next = firstScene;
}

}  // namespace ct
