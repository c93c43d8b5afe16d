/*
 * Tests the advert mediator against simulated networks: how configured lists become an order per
 * placement, how a request walks that order, and how identifiers, banners, rewards and the
 * reminder notification are handled. A typical test sets fill rates, gives the mediator its lists,
 * passes the identifiers to AdsIdsInit, lets the loads settle and then asks for an advert. That
 * order counts, since AdsIdsInit starts the networks and a request made before loading ends finds
 * nothing ready. Several tests call TearDown and SetUp themselves to get a new mediator in
 * mid-test.
 */
#include <gtest/gtest.h>

#include "game/ads/AdmobBanner.h"
#include "game/ads/AdmobInit.h"
#include "platform/ads/UnityAds.h"
#include "game/ads/FacebookInit.h"
#include "game/ads/UnityInit.h"
#include "game/ads/AdsTestSupport.h"
#include "platform/ads/AdMob.h"
#include "runtime/SavedSettings.h"

namespace ct::test {
namespace {

// Splits at commas and keeps empty items: "A,,B" gives "A", then "" where the next comma is found
// at the start position, then "B". For the last item comma is npos, and substr cuts the oversized
// length down to what is left.
std::vector<std::string> cut(std::string text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    auto comma = text.find(',', start);
    out.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

TEST_F(AdsTest, ListNamesBecomeValuesByExactText) {
  struct Case {
    const char* names;
    std::vector<int> interstitial, rewarded, native;
  };
  // Each list goes to all three kinds of placement, and a name the kind does not know becomes 0
  // without losing its position. Case and a leading space count, so "admobinterstitial" and "
  // UNITYADS" give 0. The digit 5 gives 0 for interstitials because that value has a name,
  // VUNGLEINTERSTITIAL.
  const Case cases[] = {
      {"ADMOBINTERSTITIAL,UNITYADS,INTERSTITIAL_CROSSPROMO", {2, 1, 6}, {0, 0, 0}, {0, 0, 0}},
      // Digits match only a value without a member: "7" here, "4" for rewarded videos.
      {"7,4,1", {7, 0, 0}, {0, 4, 0}, {0, 0, 0}},
      {"EMPTY,admobinterstitial, UNITYADS", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"ADMOBREWARDEDVIDEO,FACEBOOKREWARDED,VUNGLEREWARDED", {0, 0, 0}, {1, 2, 3}, {0, 0, 0}},
      {"AdmobNative,,FacebookNative", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}},
      {"8,-1,5,VUNGLEINTERSTITIAL", {0, 0, 0, 5}, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    ads->InspectorInterstitialAdsInit(cut(c.names), 2);
    ads->InspectorRewardAdsInit(cut(c.names), 3);
    ads->InspectorNativeAdsInit(cut(c.names), 3);
    EXPECT_EQ(*ads->scenesArray[2].interstialScene.interstitialAndVideoDetails, c.interstitial) << c.names;
    EXPECT_EQ(*ads->scenesArray[3].rewardedScene.RewardedVideoDetails, c.rewarded) << c.names;
    EXPECT_EQ(*ads->scenesArray[3].nativeAdScene.NativeDetails, c.native) << c.names;
  }
  // Setting the interstitial list also labels the placement; index 2 is OnFailure.
  EXPECT_EQ(ads->scenesArray[2].placeholderName, AdsPlacement::OnFailure);
}

// Which networks have an advert ready decides what each request of a placement shows.
TEST_F(AdsTest, InterstitialRequestsRotateThroughTheOrder) {
  struct Case {
    const char* order;
    std::vector<AdNetwork> ready;
    std::vector<std::string> shown;
  };
  // A request starts one entry after the last one ended and walks to the end of the list without
  // wrapping. With only the first of three networks ready, request one shows entry 0, request two
  // tries entries 1 and 2 and shows nothing, and request three starts at entry 0 again.
  const Case cases[] = {
      {"ADMOBINTERSTITIAL,FACEBOOKINTERSTITIAL,APPLOVININTERSTITIAL",
       {AdNetwork::AdMob, AdNetwork::AudienceNetwork, AdNetwork::AppLovin},
       {"admob", "facebook", "applovin", "admob", "facebook"}},
      {"FACEBOOKINTERSTITIAL,APPLOVININTERSTITIAL,ADMOBINTERSTITIAL", {AdNetwork::AdMob},
       {"admob", "admob", "admob"}},
      {"ADMOBINTERSTITIAL,FACEBOOKINTERSTITIAL,APPLOVININTERSTITIAL", {AdNetwork::AdMob}, {"admob", "none", "admob"}},
      {"ADMOBINTERSTITIAL", {AdNetwork::AdMob}, {"admob", "admob", "admob"}},
      {"CHARTBOOST,VUNGLEINTERSTITIAL", {AdNetwork::AdMob}, {"none", "none"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    // Each case needs a new mediator, because the rotation position and loaded adverts would
    // otherwise carry over from the case before.
    TearDown();
    SetUp();
    for (int n = 0; n < kAdNetworkCount; ++n) {
      const bool ready = std::find(c.ready.begin(), c.ready.end(), static_cast<AdNetwork>(n)) != c.ready.end();
      // Rates of 1 and 0 take chance out of the result. They are set before AdsIdsInit, which
      // starts the first loads.
      sim->setFillRate(static_cast<AdNetwork>(n), AdFormat::Interstitial, ready ? 1.0 : 0.0);
    }
    ads->InspectorInterstitialAdsInit(cut(c.order), 0);
    ads->AdsIdsInit(allIds());
    settle();
    for (const auto& expected : c.shown) {
      ads->ShowInterstitialAds(0);
      EXPECT_EQ(onScreen(), expected);
      if (screen().fullScreen()) closeAd();
      // Gives the network time to load a replacement for the advert just used, so that the next
      // request meets the same readiness.
      settle();
    }
  }
}

// With nothing filling, every ask of a network starts another load: a request asks each
// network once, however often the order names it, and still ends where the walk ended.
TEST_F(AdsTest, ARequestAsksEachNetworkAtMostOnce) {
  for (int n = 0; n < kAdNetworkCount; ++n) {
    sim->setFillRate(static_cast<AdNetwork>(n), AdFormat::Interstitial, 0.0);
    sim->setFillRate(static_cast<AdNetwork>(n), AdFormat::Rewarded, 0.0);
  }
  ads->InspectorInterstitialAdsInit(
      cut("ADMOBINTERSTITIAL,FACEBOOKINTERSTITIAL,ADMOBINTERSTITIAL,7,FACEBOOKINTERSTITIAL,ADMOBINTERSTITIAL"), 0);
  ads->InspectorRewardAdsInit(cut("ADMOBREWARDEDVIDEO,ADMOBREWARDEDVIDEO,FACEBOOKREWARDED,ADMOBREWARDEDVIDEO"), 3);
  ads->AdsIdsInit(allIds());
  settle();
  // The counts below are totals, so no load may be left over from the initialisation.
  ASSERT_EQ(sim->inFlight(), 0u);
  ads->ShowInterstitialAds(0);
  EXPECT_EQ(sim->inFlight(), 2u) << "one new load for AdMob, one for Facebook";
  // The order has six entries, so 5 means the walk went through to the last one although the
  // repeats and the unnamed 7 started no load.
  EXPECT_EQ(ads->Sub_scene[0], 5);
  settle();
  ads->ShowRewardedAds(3);
  EXPECT_EQ(sim->inFlight(), 2u);
  EXPECT_EQ(onScreen(), "none");
}

TEST_F(AdsTest, AnUninitialisedAdmobEndsTheRequestAndLaterEntriesAreNotTried) {
  ads->InspectorInterstitialAdsInit(cut("ADMOBINTERSTITIAL,APPLOVININTERSTITIAL"), 1);
  AdIdSlots ids;
  ids[4] = "applovin-key";
  ids[0] = "";
  ads->AdsIdsInit(ids);
  settle();
  ads->ShowInterstitialAds(1);
  EXPECT_EQ(onScreen(), "none");
  // The walk stopped at entry 0. This differs from a network that is initialised but has nothing
  // to show, where the walk moves on to the next entry.
  EXPECT_EQ(ads->Sub_scene[1], 0);
}

TEST_F(AdsTest, RequestsOutsideThePlacementsOrBeforeAnyListDoNothing) {
  ads->AdsIdsInit(allIds());
  settle();
  // -1, 5 and 9 lie outside the five placements, while 0 and 3 are valid ones that have no list
  // yet.
  for (int placement : {-1, 0, 3, 5, 9}) {
    ads->ShowInterstitialAds(placement);
    ads->ShowRewardedAds(placement);
  }
  EXPECT_EQ(onScreen(), "none");
  ads->InspectorRewardAdsInit(cut("ADMOBREWARDEDVIDEO"), 3);
  ads->ShowRewardedAds(2);
  EXPECT_EQ(onScreen(), "none");
  ads->ShowRewardedAds(3);
  EXPECT_EQ(onScreen(), "admob");
}

TEST_F(AdsTest, UnityIsUsedOnlyBelowTheThreshold) {
  struct Case {
    int device, threshold;
    std::string shown;
  };
  // The comparison is strict: a device at 30 with threshold 30 gets no Unity advert, with
  // threshold 31 it does. Level 0, the result for a description without a readable level, counts
  // as below.
  for (const Case& c : {Case{30, 30, "none"}, Case{30, 31, "unity"}, Case{0, 30, "unity"}}) {
    TearDown();
    SetUp();
    ads->apiLevel = c.device;
    ads->ApiLevel(std::to_string(c.threshold));
    ads->InspectorInterstitialAdsInit(cut("UNITYADS"), 0);
    AdIdSlots ids;
    ids[5] = "1234567";
    ads->AdsIdsInit(ids);
    settle();
    ads->ShowInterstitialAds(0);
    EXPECT_EQ(onScreen(), c.shown) << c.device << " " << c.threshold;
  }
}

TEST_F(AdsTest, TheApiLevelIsReadAfterTheFirstDash) {
  struct Case {
    const char* description;
    int level;
  };
  // The results fit a reading of exactly three characters after the first dash: "30 " gives 30 and
  // "130" gives 130, while "18-" is not a number and "x-12" has just two characters left, so both
  // give 0.
  for (const Case& c : {Case{"Android OS 11 / API-30 (RP1A)", 30}, Case{"Linux 6.1.0-18-amd64 x86_64", 0},
                        Case{"Linux 5.15.0-130-generic", 130}, Case{"API- 9 ", 9}, Case{"no dash", 0},
                        Case{"x-12", 0}}) {
    EXPECT_EQ(AdsSequence::apiLevelOf(c.description), c.level) << c.description;
  }
}

TEST_F(AdsTest, IdentifiersAreSavedUnderTwentyKeysAndInitialiseTheirNetworks) {
  auto ids = allIds();
  ids[15] = "ca-app-pub-1234567890123456~1234567890";
  ids[9] = "native";
  ads->AdsIdsInit(ids);
  auto& settings = engine->settings();
  for (int n = 0; n < kAdSlots; ++n) {
    // An unset slot is expected as empty text, which by itself would not prove that its key was
    // written, hence the separate check.
    ASSERT_TRUE(settings.HasKey("ID_" + std::to_string(n))) << n;
    EXPECT_EQ(settings.GetString("ID_" + std::to_string(n)), ids[static_cast<std::size_t>(n)].value_or("")) << n;
  }
  EXPECT_EQ(ads->AdIdList.FacebookNativeId, std::nullopt);  // slot 9 is not copied
  EXPECT_EQ(ads->AdIdList.AdmobAppID, ids[15]);
  settle();
  EXPECT_TRUE(ads->admob->interstitial);
  EXPECT_TRUE(ads->fb->isLoaded);
  EXPECT_TRUE(ads->fbRewarded->isLoaded);
  EXPECT_EQ(adAvailable::AdmobRewardLoaded, "Loaded");
}

TEST_F(AdsTest, AfterAFailedRequestTheSavedIdentifiersAreUsed) {
  ads->AdsIdsInit(allIds());
  // Stands for a new run of the game: the mediator is rebuilt, while the identifiers saved by the
  // first one remain in the settings.
  TearDown();
  SetUp();
  ads->InspectorInterstitialAdsInit_Withoutnet();
  ads->InspectorRewardAdsInit_Withoutnet();
  ads->InspectorNativeAdsInit_Withoutnet();
  ads->AdsIdsInit_withoutNet();
  EXPECT_EQ(ads->AdIdList.AdmobInterstitialAdUnitID, allIds()[0]);
  for (int placement = 0; placement < 5; ++placement) {
    const auto& order = *ads->scenesArray[static_cast<std::size_t>(placement)].interstialScene.interstitialAndVideoDetails;
    ASSERT_EQ(order.size(), 4u);
    // The fallback interstitial order is drawn at random, so the test checks its length and range,
    // not its sequence. The rewarded and native fallbacks below are fixed.
    for (int v : order) EXPECT_TRUE(v >= 0 && v <= 4) << v;
  }
  EXPECT_EQ(*ads->scenesArray[3].rewardedScene.RewardedVideoDetails, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(*ads->scenesArray[3].nativeAdScene.NativeDetails, (std::vector<int>{0, 1}));
  // Unlike the configured path, the fallback leaves the placement without a label.
  EXPECT_EQ(ads->scenesArray[0].placeholderName, AdsPlacement::None);
}

TEST_F(AdsTest, ThePlainDefaultsOfAFirstRunInitialiseNoNetwork) {
  ads->InspectorInterstitialAdsInit_Withoutnet();
  ads->AdsIdsInit_withoutNet();
  settle();
  EXPECT_FALSE(ads->admob->interstitial);
  EXPECT_FALSE(sim->unityAds()->isInitialized());
  // Six requests cover the five placements and come back to the first, so a repeated request is
  // tried too.
  for (int i = 0; i < 6; ++i) ads->ShowInterstitialAds(i % 5);
  EXPECT_EQ(onScreen(), "none");
}

TEST_F(AdsTest, TheDefaultOrdersFollowTheSeed) {
  auto orders = [this] {
    ads->InspectorInterstitialAdsInit_Withoutnet();
    std::vector<int> all;
    for (auto& scene : ads->scenesArray)
      for (int v : *scene.interstialScene.interstitialAndVideoDetails) all.push_back(v);
    return all;
  };
  const auto first = orders();
  // The restart puts the random source back to its seed, so the second set of orders has to repeat
  // the first.
  TearDown();
  SetUp();
  EXPECT_EQ(orders(), first);
}

// Two configuration records initialise the rewarded adapter twice: a watched video pays once.
TEST_F(AdsTest, AWatchedAdmobVideoPaysOnceAfterTwoRecords) {
  int paid = 0;
  // The handler keeps a reference to paid, which lives only as long as this test body, so it must
  // not be called after that.
  AdsSequence::subscribeRewardedVideoAdCompleted([&paid] { ++paid; });
  ads->InspectorRewardAdsInit(cut("ADMOBREWARDEDVIDEO"), 3);
  AdIdSlots ids;
  ids[1] = "ca-app-pub-1234567890123456/2234567890";
  ads->AdsIdsInit(ids);
  // Repeating the call is the point of the test: if the second initialisation added another reward
  // handler to the adapter, the one video would be paid twice.
  ads->AdsIdsInit(ids);
  settle();
  ads->ShowRewardedAds(3);
  ASSERT_EQ(onScreen(), "admob");
  step(10);
  ASSERT_TRUE(screen().close());
  settle();
  EXPECT_EQ(paid, 1);
}

TEST_F(AdsTest, ASkippedUnityVideoPaysNothingAndAFinishedOnePaysOnce) {
  int paid = 0;
  AdsSequence::subscribeRewardedVideoAdCompleted([&paid] { ++paid; });
  ads->InspectorRewardAdsInit(cut("UNITYADSREWARDEDVIDEO"), 3);
  AdIdSlots ids;
  ids[5] = "1234567";
  ads->AdsIdsInit(ids);
  settle();
  ads->ShowRewardedAds(3);
  ASSERT_EQ(onScreen(), "unity");
  // Five steps leave the video unfinished, so it can be skipped but earns nothing. In the second
  // showing, close is refused at the start, and after ten steps the reverse holds: skip is refused
  // and close succeeds.
  step(5);
  ASSERT_TRUE(screen().skip());
  settle();
  EXPECT_EQ(paid, 0);
  ads->ShowRewardedAds(3);
  ASSERT_EQ(onScreen(), "unity");
  EXPECT_FALSE(screen().close());
  step(10);
  EXPECT_FALSE(screen().skip());
  ASSERT_TRUE(screen().close());
  settle();
  EXPECT_EQ(paid, 1);
}

TEST_F(AdsTest, AFacebookInterstitialAnswersShownOnlyWithAnAdvertLoaded) {
  ads->InspectorInterstitialAdsInit(cut("FACEBOOKINTERSTITIAL"), 0);
  AdIdSlots ids;
  ids[7] = "111_222";
  ads->AdsIdsInit(ids);
  EXPECT_FALSE(ads->fb->ShowInterstitial());  // before its first load: a new load starts
  settle();
  EXPECT_TRUE(ads->fb->isLoaded);
  ads->ShowInterstitialAds(0);
  EXPECT_EQ(onScreen(), "facebook");
  closeAd();
  // The impression prepared a new advert; with nothing filling, nothing is claimed shown.
  sim->setFillRate(AdNetwork::AudienceNetwork, AdFormat::Interstitial, 0.0);
  // Starts a new load under the zero fill rate, in place of the advert prepared at the last
  // impression; otherwise that one could still be shown.
  ads->fb->Init_Fb("111_222");
  settle();
  EXPECT_FALSE(ads->fb->isLoaded);
  EXPECT_FALSE(ads->fb->ShowInterstitial());
  EXPECT_EQ(onScreen(), "none");
}

TEST_F(AdsTest, ANewFixedBannerReplacesTheOldOneOnScreen) {
  AdIdSlots ids = allIds();
  ids[0] = ids[1] = ids[4] = ids[5] = ids[7] = ids[8] = "";
  ads->AdsIdsInit(ids);
  ads->ShowBannerAds(0);
  ads->ShowBannerAds(0);
  ads->ShowBannerAds(1);
  settle();
  // Three requests leave two strips: the second request with argument 0 replaces the first, while
  // argument 1 has a strip of its own.
  EXPECT_EQ(screen().banners().size(), 2u);
  EXPECT_EQ(screen().visibleBanners(), 2);
  ads->DestroyBannerAds();
  EXPECT_EQ(screen().banners().size(), 0u);
  // The values are taken by position: the first becomes the width and the last the distance y, as
  // checked below.
  ads->bannerData({"728", "90", "276", "620"});
  ads->ShowBannerAds(0);
  settle();
  ASSERT_EQ(screen().banners().size(), 1u);
  const auto& strip = screen().banners().begin()->second;
  EXPECT_EQ(strip.width, 728);
  EXPECT_EQ(strip.y, 620);
}

TEST_F(AdsTest, BannerDataThatIsNotFourWholeNumbersMakesNoBanner) {
  ads->AdsIdsInit(allIds());
  for (auto data : {std::vector<std::string>{"728", "90", "276"}, {"728", "x", "1", "2"}}) {
    // Assigned directly because bannerData throws on a list that is too short, and here
    // ShowBannerAds itself has to cope with bad values.
    ads->BannerValus = data;
    ads->ShowBannerAds(0);
  }
  EXPECT_EQ(screen().banners().size(), 0u);
  EXPECT_THROW(ads->bannerData({"1", "2"}), std::out_of_range);
  EXPECT_EQ(ads->BannerValus->size(), 2u);  // stored all the same
}

TEST_F(AdsTest, TestModeUsesThePublishedTestUnits) {
  // Has to be set before AdsIdsInit, which picks the units while it initialises the networks; the
  // identifiers passed in are then not the ones used.
  ads->Test_Ads = true;
  ads->AdsIdsInit(allIds());
  EXPECT_EQ(ads->admob->interstitial->adUnitId(), "ca-app-pub-3940256099942544/1033173712");
  EXPECT_EQ(ads->fb->Unit_id, "VID_HD_16_9_46S_APP_INSTALL#YOUR_PLACEMENT_ID");
  EXPECT_EQ(ads->fbRewarded->Unit_id, "VID_HD_16_9_46S_LINK#YOUR_PLACEMENT_ID");
  EXPECT_EQ(sim->unityAds()->metaData("gdpr", "consent"), "true");
  EXPECT_TRUE(sim->unityAds()->testMode());
  const auto& request = *ads->admob->interstitial->lastRequest();
  EXPECT_EQ(request.tagForChildDirectedTreatment, false);
  EXPECT_EQ(request.extras.at("color_bg"), "9B30FF");
  ads->ShowBannerAds(0);
  settle();
  ASSERT_EQ(screen().banners().size(), 1u);
  const auto& strip = screen().banners().begin()->second;
  EXPECT_TRUE(strip.test);
  EXPECT_EQ(strip.x, 30);
  EXPECT_EQ(strip.y, 250);
  EXPECT_EQ(strip.width, 250);
}

TEST_F(AdsTest, TheRewardEventReachesTheHandlersOfItsMoment) {
  std::vector<int> calls;
  const int a = AdsSequence::subscribeRewardedVideoAdCompleted([&calls] { calls.push_back(1); });
  AdsSequence::subscribeRewardedVideoAdCompleted([&calls] { calls.push_back(2); });
  AdsSequence::onRewardedVideoAdCompleted();
  AdsSequence::unsubscribeRewardedVideoAdCompleted(a);
  AdsSequence::onRewardedVideoAdCompleted();
  // The first event reaches both handlers in the order they subscribed, and the second reaches
  // just the one still subscribed: 1, 2, then 2.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(AdsTest, LosingFocusTwiceLeavesOneNotificationTwoHoursAfterTheLatest) {
  engine->application().SetFocus(false);
  const auto first = notifications->pending();
  engine->application().SetFocus(true);
  engine->application().SetFocus(false);
  const auto pending = notifications->pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].text, "Open Our App");
  EXPECT_EQ(pending[0].title, engine->application().productName);
  EXPECT_EQ(pending[0].largeIcon, "icon_0");
  EXPECT_EQ(pending[0].smallIcon, "");
  EXPECT_EQ(pending[0].customData, "Opened from Notification");
  // Equality is allowed because the two focus losses may fall on the same clock reading.
  EXPECT_GE(pending[0].fireTime, first[0].fireTime);
  // The clock is read after the notification was scheduled, so slightly less than 120 minutes
  // remain; the lower bound leaves a minute for a slow run.
  const auto ahead = pending[0].fireTime - std::chrono::system_clock::now();
  EXPECT_GT(ahead, std::chrono::minutes(119));
  EXPECT_LE(ahead, std::chrono::minutes(120));
}

TEST_F(AdsTest, ASecondMediatorStepsDownAndTheFirstKeepsItsState) {
  ads->InspectorInterstitialAdsInit(cut("ADMOBINTERSTITIAL"), 0);
  GameObject& other = engine->CreateObject("Other");
  other.AddComponent<AdsSequence>();
  // The second mediator's whole object is gone after this step, not just its component, so other
  // must not be used from here on.
  step();
  EXPECT_EQ(AdsSequence::instance, ads);
  EXPECT_TRUE(ads->scenesArray[0].interstialScene.interstitialAndVideoDetails.has_value());
  EXPECT_EQ(engine->FindAll("Other").size(), 0u);
}

}  // namespace
}  // namespace ct::test
