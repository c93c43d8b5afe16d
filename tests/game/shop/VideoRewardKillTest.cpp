#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <random>
#include <thread>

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

// Watches videos in the picture shop until it is killed; says when the first is paid.
[[noreturn]] void watchForever(const std::filesystem::path& dir, int ready) {
  workUntilKilled([&] {
    Engine engine(EngineOptions{dir});
    registerScenes(engine);
    engine.scenes().LoadScene("InApp");
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    auto* shop = engine.Find("Purchase")->GetComponent<Purchase>();
    shop->WatchVideo(1);
    (void)!::write(ready, "r", 1);
    for (;;) shop->WatchVideo(1);
  });
}

// However the process dies, every counted video was paid and every payment counted a video.
TEST(VideoRewardKill, TheCountAndTheCashSurviveKillNineTogether) {
  TempDir dir;
  std::mt19937 random(15);
  std::uniform_int_distribution<int> killAfterMs(2, 30);
  int lastCount = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) watchForever(dir.path(), ready[1]);
    ::close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    ASSERT_EQ(::poll(&wait, 1, 60000), 1) << "the shop never paid a video";
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);

    Engine engine(EngineOptions{dir.path()});
    const int count = engine.settings().GetInt("AdsWatched");
    EXPECT_EQ(CoinWallet::current().balance("currency"), 100 * count);
    EXPECT_GT(count, lastCount);
    lastCount = count;
  }
}

}  // namespace
}  // namespace ct::test
