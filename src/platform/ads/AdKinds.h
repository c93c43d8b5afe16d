#pragma once
#include <optional>
#include <string_view>

namespace ct {

// The four simulated networks and the three advert formats they serve.
enum class AdNetwork { AdMob = 0, AudienceNetwork = 1, UnityAds = 2, AppLovin = 3 };
enum class AdFormat { Interstitial = 0, Rewarded = 1, Banner = 2 };

inline constexpr int kAdNetworkCount = 4;
inline constexpr int kAdFormatCount = 3;

// Script and data-file names: "admob", "facebook", "unity", "applovin"; "interstitial",
// "rewarded", "banner".
std::string_view networkKey(AdNetwork network);
std::string_view formatKey(AdFormat format);
std::optional<AdNetwork> networkFromKey(std::string_view key);
std::optional<AdFormat> formatFromKey(std::string_view key);

// What the player reads on the advert: "AdMob", "Audience Network", "Unity Ads", "AppLovin".
std::string_view networkTitle(AdNetwork network);

}  // namespace ct
