#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ct {

enum class AdsPlacement { None = -1, MainMenu = 0, OnSuccess = 1, OnFailure = 2, onReward = 3, LoadingScene = 4 };

// Network orders hold plain numbers: a list may carry a value that has no member.
enum MyInterstitialAdsMediation : int {
  INTERSTITIAL_EMPTY = -1,
  FACEBOOKINTERSTITIAL = 0,
  UNITYADS = 1,
  ADMOBINTERSTITIAL = 2,
  APPLOVININTERSTITIAL = 3,
  CHARTBOOST = 4,
  VUNGLEINTERSTITIAL = 5,
  INTERSTITIAL_CROSSPROMO = 6,
};
enum MyRewardedVideoAdsMediation : int {
  REWARDED_EMPTY = -1,
  UNITYADSREWARDEDVIDEO = 0,
  ADMOBREWARDEDVIDEO = 1,
  FACEBOOKREWARDED = 2,
  VUNGLEREWARDED = 3,
};
enum MyNativeAdsMediation : int { NATIVE_EMPTY = -1, FacebookNative = 0, AdmobNative = 1 };
enum MyBannerAdsMediation : int { BANNER_EMPTY = -1, AdmobBanner_ = 0, FacebookBanner = 1, ApplovinBanner = 2 };

// Member name of a value, or its decimal digits when no member has it ("EMPTY" for -1).
std::string interstitialName(int value);
std::string rewardedName(int value);
std::string nativeName(int value);

// The order holders; a list that was never given is absent.
struct InterstitialAds {
  std::optional<std::vector<int>> interstitialAndVideoDetails;
};
struct RewardedAds {
  std::optional<std::vector<int>> RewardedVideoDetails;
};
struct NativeAds {
  std::optional<std::vector<int>> NativeDetails;
};
struct BannerAds {
  std::optional<std::vector<int>> bannerDetail;
};

// One placement's orders. Banners always go to AdMob, so the banner holder is never made.
struct AdScene {
  AdsPlacement placeholderName = AdsPlacement::None;
  InterstitialAds interstialScene;
  RewardedAds rewardedScene;
  NativeAds nativeAdScene;
  std::optional<BannerAds> bannerScene;
};

// The networks' account identifiers; an absent one is no text at all, unlike the empty text.
using AdId = std::optional<std::string>;
struct AdNetworkIDs {
  AdId ChartboostAppID, ChartboostAppSignature, AdmobAppID, AdmobBannerAdUnitID, AdmobInterstitialAdUnitID,
      AdmobRewardedVideoAdUnitID, AdmobNativeAdUnitID, UnityadsAppID, ApplovinID, FacebookBannerId,
      FacebookInterstitialUnitId, FacebookRewardedUnitId, FacebookNativeId, StartappApplicationId, KidozPubId,
      KidozSecToken, VungleID, VunglePlacementId, VungleRewardedId;
};

inline constexpr int kAdSlots = 20;
using AdIdSlots = std::array<AdId, kAdSlots>;

}  // namespace ct
