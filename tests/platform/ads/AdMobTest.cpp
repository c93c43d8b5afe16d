/*
 * Checks which events an AdMob advert passes on when it is loaded again, given a malformed unit,
 * or destroyed. Each test makes its own Loop and simulator, asks for adverts, and then runs frames
 * of 0.125 s, since answers reach the handlers only as frames move the clock and drain the queue.
 * Fill is set to 1.0, so a well-formed request that gets no answer was dropped on purpose and not
 * by chance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdMob.h"
#include "platform/ads/AdSimulator.h"

#include "AdLoop.h"

namespace ct {
namespace {

constexpr const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kTestBanner = "ca-app-pub-3940256099942544/6300978111";

// What reached an advert's load handlers.
struct Heard {
  int loaded = 0;
  std::vector<std::string> failures;
};

// Works for each advert type that has these two events. The handlers keep a reference to heard, so
// it must live as long as answers can still arrive.
template <class Ad>
void listen(Ad& ad, Heard& heard) {
  ad.OnAdLoaded.add([&heard] { ++heard.loaded; });
  ad.OnAdFailedToLoad.add([&heard](const std::string& m) { heard.failures.push_back(m); });
}

// Only the answer to an advert's latest load reaches its handlers; a destroyed advert hears
// nothing, not even that its ad unit is malformed.
TEST(AdMob, OnlyTheLatestLoadOfALivingAdvertIsAnswered) {
  // Each row drives an interstitial and a banner alike and gives what both must hear. Two loads
  // still count as one answer, because the second replaces the first.
  const struct {
    const char* name;
    const char* unit;
    int loads;
    bool destroy;
    int loaded;
    std::size_t failures;
  } cases[] = {
      {"two loads", kTestInterstitial, 2, false, 1, 0},
      {"destroyed while loading", kTestInterstitial, 1, true, 0, 0},
      {"malformed", "ca-app-pub-1", 1, false, 0, 1},
      {"malformed, destroyed", "ca-app-pub-1", 1, true, 0, 0},
  };
  for (const auto& c : cases) {
    Loop loop;
    AdSimulator sim(loop.queue, uniform(1.0, 0.25), 1);
    Heard interstitial, banner;
    auto ad = std::make_shared<admob::InterstitialAd>(sim, c.unit);
    auto strip = std::make_shared<admob::BannerView>(sim, c.unit, admob::AdSize{}, admob::AdPosition::Bottom);
    // The id is taken before Destroy, so the strip can still be looked up on the screen
    // afterwards.
    const int stripId = strip->stripId();
    listen(*ad, interstitial);
    listen(*strip, banner);
    for (int i = 0; i < c.loads; ++i) {
      ad->LoadAd({});
      strip->LoadAd({});
    }
    // No frame has run yet, so the answers, or the failure of a malformed unit, are still on their
    // way when the advert is destroyed.
    if (c.destroy) {
      ad->Destroy();
      strip->Destroy();
    }
    // Four frames make 0.5 s, twice the latency, so a late or second answer would be seen too.
    for (int i = 0; i < 4; ++i) loop.frame(sim);
    for (const Heard* heard : {&interstitial, &banner}) {
      EXPECT_EQ(heard->loaded, c.loaded) << c.name;
      EXPECT_EQ(heard->failures.size(), c.failures) << c.name;
    }
    EXPECT_EQ(ad->IsLoaded(), c.loaded > 0) << c.name;
    // There may be no strip on the screen after a destroy, so the pointer is tested before loaded
    // is read.
    const auto* shown = sim.screen().banner(stripId);
    EXPECT_EQ(shown && shown->loaded, c.loaded > 0) << c.name;
  }
}

TEST(AdMob, TheRewardedVideoAnswersOnlyItsLatestLoad) {
  Loop loop;
  AdSimulator sim(loop.queue, uniform(1.0, 0.25), 1);
  auto video = sim.admobRewarded();
  Heard heard;
  listen(*video, heard);
  video->LoadAd({}, "ca-app-pub-3940256099942544/5224354917");
  video->LoadAd({}, "ca-app-pub-3940256099942544/5224354917");
  for (int i = 0; i < 4; ++i) loop.frame(sim);
  EXPECT_EQ(heard.loaded, 1);
  EXPECT_TRUE(heard.failures.empty());
  EXPECT_TRUE(video->IsLoaded());
  // A load with a bad unit also drops the video that was ready, and adds exactly one failure.
  video->LoadAd({}, "not-a-unit");
  for (int i = 0; i < 2; ++i) loop.frame(sim);
  EXPECT_FALSE(video->IsLoaded());
  EXPECT_EQ(heard.failures, (std::vector<std::string>{admob::invalidAdUnitMessage("not-a-unit")}));
}

// An interstitial destroyed while on screen gets neither its opening nor its closing.
TEST(AdMob, ADestroyedInterstitialHearsNeitherOpeningNorClosing) {
  for (const bool destroy : {false, true}) {
    Loop loop;
    AdSimulator sim(loop.queue, uniform(1.0, 0.125, 1.0), 1);
    auto ad = std::make_shared<admob::InterstitialAd>(sim, kTestInterstitial);
    std::vector<std::string> events;
    ad->OnAdOpening.add([&] { events.push_back("opening"); });
    ad->OnAdClosed.add([&] { events.push_back("closed"); });
    ad->LoadAd({});
    for (int i = 0; i < 3; ++i) loop.frame(sim);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    ASSERT_NE(sim.screen().fullScreen(), nullptr);
    // Show has already put the advert on the screen, but no frame has run since, so its opening
    // has not reached the handlers.
    if (destroy) ad->Destroy();
    // close is refused until the advert may be closed, so it is tried once per frame. The limit of
    // 400 frames, 50 s, ends the loop if it never succeeds.
    for (int i = 0; i < 400 && !sim.screen().close(); ++i) loop.frame(sim);
    for (int i = 0; i < 3; ++i) loop.frame(sim);
    EXPECT_EQ(sim.screen().fullScreen(), nullptr);
    const std::vector<std::string> expected = destroy ? std::vector<std::string>{} : std::vector<std::string>{"opening", "closed"};
    EXPECT_EQ(events, expected) << destroy;
  }
}

}  // namespace
}  // namespace ct
