#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "game/progress/CoinWallet.h"
#include "game/shop/Purchase.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "support/KillStorm.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

// Watches videos in the picture shop until it is killed.
[[noreturn]] void watchForever(const std::filesystem::path& dir, int ready) {
  workUntilKilled([&] {
    Engine engine(EngineOptions{dir});
    registerScenes(engine);
    engine.scenes().LoadScene("InApp");
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    auto* shop = engine.Find("Purchase")->GetComponent<Purchase>();
    shop->WatchVideo(1);
    signalReady(ready);
    for (;;) shop->WatchVideo(1);
  });
}

// However the process dies, every counted video was paid and every payment counted a video.
TEST(VideoRewardKill, TheCountAndTheCashSurviveKillNineTogether) {
  TempDir dir;
  int lastCount = 0;
  ASSERT_NO_FATAL_FAILURE(killStormOnceReady(
      15, 6, 2, 30, [&](int ready) { watchForever(dir.path(), ready); },
      [&](int round) {
        Engine engine(EngineOptions{dir.path()});
        const int count = engine.settings().GetInt("AdsWatched");
        EXPECT_EQ(CoinWallet::current().balance("currency"), 100 * count) << "round " << round;
        EXPECT_GT(count, lastCount) << "round " << round;
        lastCount = count;
      }));
}

}  // namespace
}  // namespace ct::test
