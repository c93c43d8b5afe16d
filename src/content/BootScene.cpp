#include "content/Scenes.h"
#include "game/analytics/FbAnalytics.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {
namespace {

// Opens the first real screen on the first frame.
class SceneStarter : public Behaviour<SceneStarter> {
 public:
  std::string next;
  void Start() override {
    engine().scenes().LoadScene(next);
  }
};

}  // namespace

void scenes::buildBoot(Engine& engine, const std::string& firstScene) {
  // The event log stays for the whole run: the level reports its results to it.
  GameObject& analytics = engine.CreateObject("Analytics");
  analytics.AddComponent<FbAnalytics>();
  engine.DontDestroyOnLoad(analytics);

  GameObject& boot = engine.CreateObject("Boot");
  boot.AddComponent<SceneStarter>().next = firstScene;
}

}  // namespace ct
