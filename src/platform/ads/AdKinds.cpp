/*
 * Converts networks and formats to their names and back, using arrays indexed by the enum's
 * integer value.
 */
#include "platform/ads/AdKinds.h"

#include <array>

namespace ct {
namespace {
// The order must follow the enum: UnityAds is 2, so "unity" sits at index 2. A new network needs
// an entry in both this array and the titles.
constexpr std::array<std::string_view, kAdNetworkCount> kNetworkKeys{"admob", "facebook", "unity", "applovin"};
constexpr std::array<std::string_view, kAdNetworkCount> kNetworkTitles{"AdMob", "Audience Network", "Unity Ads",
                                                                        "AppLovin"};
constexpr std::array<std::string_view, kAdFormatCount> kFormatKeys{"interstitial", "rewarded", "banner"};
}  // namespace

std::string_view networkKey(AdNetwork network) { return kNetworkKeys[static_cast<int>(network)]; }
std::string_view formatKey(AdFormat format) { return kFormatKeys[static_cast<int>(format)]; }
std::string_view networkTitle(AdNetwork network) { return kNetworkTitles[static_cast<int>(network)]; }

// The match is exact and case-sensitive: "applovin" gives AppLovin, while "AppLovin" gives
// nullopt.
std::optional<AdNetwork> networkFromKey(std::string_view key) {
  for (int i = 0; i < kAdNetworkCount; ++i)
    if (kNetworkKeys[i] == key) return static_cast<AdNetwork>(i);
  return std::nullopt;
}

std::optional<AdFormat> formatFromKey(std::string_view key) {
  for (int i = 0; i < kAdFormatCount; ++i)
    if (kFormatKeys[i] == key) return static_cast<AdFormat>(i);
  return std::nullopt;
}

}  // namespace ct
