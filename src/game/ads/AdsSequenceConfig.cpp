// The mediator's configuration: orders and identifiers from the reader, or the defaults.
#include "game/ads/AdsSequence.h"

#include <random>

#include "game/ads/AdapterSupport.h"
#include "game/ads/AdmobInit.h"
#include "game/ads/AdmobrewardedInit.h"
#include "game/ads/ApplovinInit.h"
#include "game/ads/ConfigValues.h"
#include "game/ads/FacebookInit.h"
#include "game/ads/SavedIdentifiers.h"
#include "game/ads/UnityInit.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/PrintableText.h"
#include "runtime/SavedSettings.h"

namespace ct {
namespace {

// Each name becomes the first candidate whose text form it equals exactly; 0 otherwise.
std::vector<int> entriesOf(const std::vector<std::string>& names, int candidates, std::string (*textOf)(int)) {
  // The result keeps the length and order of the names, duplicates included. As 0 is also a
  // candidate, an unknown name looks the same as the name of value 0: the name of value 2 followed
  // by an unknown one gives {2, 0}.
  std::vector<int> entries(names.size(), 0);
  for (std::size_t n = 0; n < names.size(); ++n)
    for (int v = 0; v < candidates; ++v)
      if (names[n] == textOf(v)) {
        entries[n] = v;
        break;
      }
  return entries;
}

}  // namespace

void ads::saveIdentifiers(SavedSettings& settings, const AdIdSlots& ids) {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(kAdSlots);
  // Every slot is written, an absent one as empty text, so an id from an older configuration does
  // not survive a newer one without it. Read back later it is empty rather than absent, and
  // initialiseNetworks then skips that network.
  for (int n = 0; n < kAdSlots; ++n)
    entries.emplace_back("ID_" + std::to_string(n), ids[static_cast<std::size_t>(n)].value_or(""));
  settings.SetStrings(entries);
}

void AdsSequence::InspectorInterstitialAdsInit(const std::vector<std::string>& adsName, int index) {
  // at() throws for an index outside 0 to 4; a negative one becomes a huge unsigned value and
  // throws as well.
  auto& scene = scenesArray.at(static_cast<std::size_t>(index));
  scene.interstialScene.interstitialAndVideoDetails = entriesOf(adsName, 8, interstitialName);
  scene.placeholderName = static_cast<AdsPlacement>(index);
}

void AdsSequence::InspectorRewardAdsInit(const std::vector<std::string>& adsName, int index) {
  auto& scene = scenesArray.at(static_cast<std::size_t>(index));
  scene.rewardedScene.RewardedVideoDetails = entriesOf(adsName, 5, rewardedName);
  scene.placeholderName = static_cast<AdsPlacement>(index);
}

void AdsSequence::InspectorNativeAdsInit(const std::vector<std::string>& adsName, int index) {
  scenesArray.at(static_cast<std::size_t>(index)).nativeAdScene.NativeDetails = entriesOf(adsName, 2, nativeName);
}

void AdsSequence::InspectorInterstitialAdsInit_Withoutnet() {
  // Both ends are included, so each entry is a value from 0 to 4 and repeats are possible.
  // ShowInterstitialAds skips repeats: {2, 2, 0, 4} asks at most three networks.
  std::uniform_int_distribution<int> pick(0, 4);
  for (auto& scene : scenesArray) {
    std::vector<int> order(4);
    for (auto& entry : order) {
      entry = pick(engine().random());
      Log::info(interstitialName(entry));
    }
    scene.interstialScene.interstitialAndVideoDetails = std::move(order);
  }
}

void AdsSequence::InspectorRewardAdsInit_Withoutnet() {
  // Only placement 3 gets a default rewarded order; the others keep what they had. ShowRewardedAds
  // has no case for VUNGLEREWARDED, so that last entry shows nothing.
  scenesArray[3].rewardedScene.RewardedVideoDetails =
      std::vector<int>{UNITYADSREWARDEDVIDEO, ADMOBREWARDEDVIDEO, FACEBOOKREWARDED, VUNGLEREWARDED};
}

void AdsSequence::InspectorNativeAdsInit_Withoutnet() {
  scenesArray[3].nativeAdScene.NativeDetails = std::vector<int>{FacebookNative, AdmobNative};
}

void AdsSequence::AdsIdsInit(const AdIdSlots& id) {
  auto& ids = AdIdList;
  // The slot numbers must match those in AdsIdsInit_withoutNet, which reads the same positions
  // back from the settings. Slots 9 and 10 are saved but have no member here.
  ids.AdmobInterstitialAdUnitID = id[0];
  ids.AdmobRewardedVideoAdUnitID = id[1];
  ids.AdmobBannerAdUnitID = id[2];
  ids.AdmobNativeAdUnitID = id[3];
  ids.ApplovinID = id[4];
  ids.UnityadsAppID = id[5];
  ids.StartappApplicationId = id[6];
  ids.FacebookInterstitialUnitId = id[7];
  ids.FacebookRewardedUnitId = id[8];
  ids.ChartboostAppID = id[11];
  ids.ChartboostAppSignature = id[12];
  ids.VungleID = id[13];
  ids.VunglePlacementId = id[14];
  ids.AdmobAppID = id[15];
  ids.VungleRewardedId = id[16];
  // Saved before the networks start, because initialiseNetworks can throw and the ids should still
  // be there for a run without the network.
  ads::saveIdentifiers(engine().settings(), id);
  initialiseNetworks();
}

void AdsSequence::AdsIdsInit_withoutNet() {
  auto& settings = engine().settings();
  // The id built here is always present, possibly empty, so the absent case of initialiseNetworks
  // does not arise on this path.
  auto read = [&settings](int n) { return AdId(settings.GetString("ID_" + std::to_string(n))); };
  auto& ids = AdIdList;
  ids.AdmobInterstitialAdUnitID = read(0);
  ids.AdmobRewardedVideoAdUnitID = read(1);
  ids.AdmobBannerAdUnitID = read(2);
  ids.AdmobNativeAdUnitID = read(3);
  ids.ApplovinID = read(4);
  ids.UnityadsAppID = read(5);
  ids.StartappApplicationId = read(6);
  ids.FacebookInterstitialUnitId = read(7);
  ids.FacebookRewardedUnitId = read(8);
  ids.ChartboostAppID = read(11);
  ids.ChartboostAppSignature = read(12);
  ids.VungleID = read(13);
  ids.VunglePlacementId = read(14);
  ids.AdmobAppID = read(15);
  ids.VungleRewardedId = read(16);
  initialiseNetworks();
}

// Each network whose identifier is not the empty text; an absent one is not empty, and its
// network starts with no identifier at all.
void AdsSequence::initialiseNetworks() {
  // The adapters exist only after Start. Nothing here catches the exception, so it reaches whoever
  // supplied the identifiers.
  if (!adaptersReady()) throw AdFailure("the adapters are not there yet");
  auto given = [](const AdId& id) { return !id || !id->empty(); };
  const auto& ids = AdIdList;
  // The calls run in this order and an exception ends them: if AdMob throws for want of its SDK
  // object, the networks below are not started.
  if (given(ids.AdmobInterstitialAdUnitID)) admob->RequestInterstitial(ids.AdmobInterstitialAdUnitID.value_or(""));
  if (given(ids.AdmobRewardedVideoAdUnitID)) admobrewarded->initialize(ids.AdmobRewardedVideoAdUnitID.value_or(""));
  if (given(ids.UnityadsAppID)) unity->initialize(ids.UnityadsAppID.value_or(""));
  if (given(ids.ApplovinID)) applovin->initialize(ids.ApplovinID.value_or(""));
  if (given(ids.FacebookInterstitialUnitId)) fb->Init_Fb(ids.FacebookInterstitialUnitId.value_or(""));
  if (given(ids.FacebookRewardedUnitId)) fbRewarded->initialize(ids.FacebookRewardedUnitId.value_or(""));
}

void AdsSequence::ApiLevel(const std::string& value) {
  auto level = ads::parseInteger(value);
  // An unreadable value keeps the earlier limit, 30 at first. A value of "29" stops Unity from
  // level 29 upwards.
  if (!level) return;
  apiLevelXml = *level;
  Log::info(std::to_string(apiLevelXml));
}

void AdsSequence::bannerData(const std::vector<std::string>& bannerValues) {
  BannerValus = bannerValues;
  // at(2) throws on fewer than three entries, and RequestBanner needs four readable numbers before
  // it places a banner from them.
  Log::info(printable(bannerValues.at(2)));
}

}  // namespace ct
