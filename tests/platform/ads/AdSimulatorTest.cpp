/*
 * Checks the simulator that stands in for the advert networks: fill chances, answer times, advert
 * playback, the network front ends and the settings file. Requests are answered on the main loop,
 * so a test asks first, then runs frames that advance the clock and drain the queue, and only then
 * looks at what its callbacks recorded. Rates of 0.0 and 1.0 make an outcome certain; where 0.5 is
 * used, a fixed seed makes the run repeatable.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/ads/AdMob.h"
#include "platform/ads/AdSimulator.h"
#include "platform/ads/AudienceNetwork.h"
#include "platform/ads/UnityAds.h"
#include "runtime/MainLoopQueue.h"

#include "AdLoop.h"

namespace ct {
namespace {

// Returns the fill results in the order they arrive. Four frames cover 0.5 s, twice the latency,
// so each answer has been written to out before it is returned.
std::vector<bool> fills(unsigned seed, int count) {
  Loop loop;
  AdSimulator sim(loop.queue, uniform(0.5, 0.25), seed);
  std::vector<bool> out;
  for (int i = 0; i < count; ++i)
    sim.requestFill(AdNetwork::AdMob, AdFormat::Interstitial, [&out](bool filled) { out.push_back(filled); });
  for (int i = 0; i < 4; ++i) loop.frame(sim);
  return out;
}

TEST(AdSimulator, FillsFollowTheSeed) {
  const auto a = fills(11, 64);
  ASSERT_EQ(a.size(), 64u);
  EXPECT_EQ(fills(11, 64), a);
  EXPECT_NE(fills(12, 64), a);
  const auto filled = std::count(a.begin(), a.end(), true);
  // At a rate of 0.5, 32 of the 64 should fill on average. The bounds of a quarter and three
  // quarters are wide, and the fixed seed gives the same count on each run.
  EXPECT_GT(filled, 16);
  EXPECT_LT(filled, 48);
}

TEST(AdSimulator, AnswersArriveOnTheFrameAfterTheLatencyOnTheMainLoop) {
  Loop loop;
  AdSimulator sim(loop.queue, uniform(1.0, 0.5), 1);
  int frameOfAnswer = 0, frame = 0;
  std::thread::id answeredOn;
  // The callback reads frame by reference, so it records the frame that is running when the answer
  // comes, not the one of the request.
  sim.requestFill(AdNetwork::UnityAds, AdFormat::Rewarded, [&](bool) {
    frameOfAnswer = frame;
    answeredOn = std::this_thread::get_id();
  });
  // Frames count from 1 so that 0 can mean no answer yet.
  for (frame = 1; frame <= 8 && !frameOfAnswer; ++frame) loop.frame(sim);
  EXPECT_EQ(frameOfAnswer, 4);  // due at 0.5 s, the fourth frame of 0.125 s
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
  EXPECT_EQ(sim.inFlight(), 0u);
}

TEST(AdSimulator, RatesOfNoneAndAllAndTheTestUnits) {
  Loop loop;
  AdSimulator sim(loop.queue, uniform(0.0, 0.0), 1);
  int yes = 0, no = 0;
  for (int i = 0; i < 20; ++i)
    sim.requestFill(AdNetwork::AppLovin, AdFormat::Interstitial, [&](bool f) { (f ? yes : no)++; });
  // With the last argument true the request fills even though the rate is 0, which accounts for
  // the single yes beside 20 refusals.
  sim.requestFill(AdNetwork::AdMob, AdFormat::Interstitial, [&](bool f) { (f ? yes : no)++; }, true);
  loop.frame(sim);
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 20);
  // The new rate applies to the request made after it; the earlier refusals stand.
  sim.setFillRate(AdNetwork::AppLovin, AdFormat::Interstitial, 1.0);
  sim.requestFill(AdNetwork::AppLovin, AdFormat::Interstitial, [&](bool f) { (f ? yes : no)++; });
  loop.frame(sim);
  EXPECT_EQ(yes, 2);
}

TEST(AdSimulator, AdmobRefusesAMalformedAdUnitWithAMessage) {
  struct Case {
    const char* unit;
    bool valid;
  };
  // The refused units are close to the good one: a publisher part of 15 digits instead of 16, a
  // letter at the end, nothing at all, and a tilde where the slash belongs.
  for (const Case& c : {Case{"ca-app-pub-3940256099942544/1033173712", true}, Case{"ca-app-pub-394025609994254/1033173712", false},
                        Case{"ca-app-pub-3940256099942544/103317371x", false}, Case{"", false},
                        Case{"ca-app-pub-3940256099942544~1033173712", false}}) {
    EXPECT_EQ(admob::isValidAdUnit(c.unit), c.valid) << c.unit;
    Loop loop;
    AdSimulator sim(loop.queue, uniform(1.0, 0.125), 1);
    auto ad = std::make_shared<admob::InterstitialAd>(sim, c.unit);
    std::string failure;
    bool loaded = false;
    ad->OnAdFailedToLoad.add([&](const std::string& m) { failure = m; });
    ad->OnAdLoaded.add([&] { loaded = true; });
    ad->LoadAd({});
    for (int i = 0; i < 3; ++i) loop.frame(sim);
    EXPECT_EQ(loaded, c.valid) << c.unit;
    // For a valid unit failure must stay empty, so a message beside a successful load would be
    // caught.
    EXPECT_EQ(failure, c.valid ? "" : admob::invalidAdUnitMessage(c.unit)) << c.unit;
  }
}

TEST(AdSimulator, AnAdvertPlaysOnTheScreenAndItsCallbacksComeInOrder) {
  Loop loop;
  AdSimulator sim(loop.queue, uniform(1.0, 0.125, 1.0), 1);
  std::vector<std::string> events;
  auto& video = *sim.admobRewarded();
  video.OnAdOpening.add([&] { events.push_back("opening"); });
  video.OnAdRewarded.add([&](const std::string&, double) { events.push_back("rewarded"); });
  video.OnAdClosed.add([&] { events.push_back("closed"); });
  video.LoadAd({}, "ca-app-pub-3940256099942544/5224354917");
  for (int i = 0; i < 3; ++i) loop.frame(sim);
  ASSERT_TRUE(video.IsLoaded());
  video.Show();
  ASSERT_NE(sim.screen().fullScreen(), nullptr);
  EXPECT_FALSE(sim.screen().close());  // a rewarded video closes only at its end
  // Ten frames are 1.25 s, past the video's length of 1 s, so it may now be closed.
  for (int i = 0; i < 10; ++i) loop.frame(sim);
  EXPECT_TRUE(sim.screen().close());
  // The closing reaches its handler through the queue, so frames must run before the events are
  // compared.
  for (int i = 0; i < 3; ++i) loop.frame(sim);
  EXPECT_EQ(events, (std::vector<std::string>{"opening", "rewarded", "closed"}));
  EXPECT_EQ(sim.screen().fullScreen(), nullptr);
}

TEST(AdSimulator, ADisposedAdvertHearsNothingMore) {
  Loop loop;
  AdSimulator sim(loop.queue, uniform(1.0, 0.25), 1);
  auto ad = std::make_shared<audience::InterstitialAd>(sim, "111_222");
  int loads = 0;
  ad->DidLoad.add([&] { ++loads; });
  ad->LoadAd();
  // The answer is still 0.25 s away when the advert is disposed, so it must be dropped on arrival.
  ad->Dispose();
  for (int i = 0; i < 4; ++i) loop.frame(sim);
  EXPECT_EQ(loads, 0);
  EXPECT_FALSE(ad->Show());
}

TEST(AdSimulator, UnityPlacementsLoadOnceInitialisedAndKeepTrying) {
  Loop loop;
  AdSimulator sim(loop.queue, uniform(0.0, 0.125), 1);
  auto unity = sim.unityAds();
  // An empty id leaves Unity uninitialised, and a later call with an id can still start it.
  unity->Initialize("", false);
  EXPECT_FALSE(unity->isInitialized());
  unity->Initialize("1234567", false);
  for (int i = 0; i < 4; ++i) loop.frame(sim);
  EXPECT_FALSE(unity->IsReady());
  // No load is asked for here. The placement becomes ready because it keeps requesting by itself,
  // and within 0.5 s one request meets the new rate. The rewarded rate is still 0, so that
  // placement stays unready.
  sim.setFillRate(AdNetwork::UnityAds, AdFormat::Interstitial, 1.0);
  for (int i = 0; i < 4; ++i) loop.frame(sim);
  EXPECT_TRUE(unity->IsReady());
  EXPECT_FALSE(unity->IsReady("rewardedVideo"));
}

// The simulator thread posts while the main loop drains and asks for more (run under TSan).
TEST(AdSimulator, CallbacksRaceTheMainLoopSafely) {
  Loop loop;
  AdSimulator sim(loop.queue, uniform(0.5, 0.0), 3);
  // A plain int is enough, because the callbacks run on this thread while the queue drains.
  int answers = 0;
  constexpr int kRequests = 2000;
  for (int i = 0; i < kRequests; ++i) {
    sim.requestFill(static_cast<AdNetwork>(i % kAdNetworkCount), AdFormat::Interstitial, [&answers](bool) { ++answers; });
    // Each pass adds two callbacks, one answer and one direct delivery, so 2000 passes must give
    // exactly 4000, with none lost or run twice.
    sim.deliver([&answers] { ++answers; });
    // Draining on every seventh pass lets work pile up and mixes new requests with deliveries.
    if (i % 7 == 0) loop.frame(sim, 0.001);
  }
  for (int i = 0; i < 4; ++i) loop.frame(sim);
  EXPECT_EQ(answers, 2 * kRequests);
}

TEST(AdSimSettings, ReadsTheFileAndRefusesValuesOutOfRange) {
  std::string error;
  auto settings = AdSimSettings::parse(R"(<adnetworks closeAfter="2">
    <network name="unity"><format name="rewarded" fill="0.25" latency="1.5" length="20"/></network>
  </adnetworks>)",
                                       error);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(settings->closeAfter, 2.0);
  EXPECT_EQ(settings->at(AdNetwork::UnityAds, AdFormat::Rewarded).fillRate, 0.25);
  EXPECT_EQ(settings->at(AdNetwork::UnityAds, AdFormat::Rewarded).length, 20.0);
  // A network the file does not name keeps its default, here a fill rate of 1.0.
  EXPECT_EQ(settings->at(AdNetwork::AdMob, AdFormat::Rewarded).fillRate, 1.0);
  // In turn: a rate above 1, an unknown network, an unknown format, a latency that is not a
  // number, a wrong root element, and text that is not XML.
  for (const char* bad : {R"(<adnetworks><network name="unity"><format name="rewarded" fill="1.5"/></network></adnetworks>)",
                          R"(<adnetworks><network name="vungle"/></adnetworks>)",
                          R"(<adnetworks><network name="admob"><format name="video"/></network></adnetworks>)",
                          R"(<adnetworks><network name="admob"><format name="banner" latency="nan"/></network></adnetworks>)",
                          "<other/>", "not xml <"}) {
    EXPECT_FALSE(AdSimSettings::parse(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace ct
