/*
 * Turns the plain numbers of a network order back into readable names. The public functions each
 * pass their own table to one shared lookup, in which a name's position is the number it stands
 * for.
 */
#include "game/ads/AdsTypes.h"

#include <array>
#include <string_view>

namespace ct {
namespace {

template <std::size_t N>
std::string nameIn(const std::array<std::string_view, N>& names, int value) {
  if (value == -1) return "EMPTY";
  // The sign test comes before the cast, which would turn a negative number into a huge index.
  // With seven names, 6 is the last hit and 7 comes back as "7".
  if (value >= 0 && static_cast<std::size_t>(value) < N) return std::string(names[static_cast<std::size_t>(value)]);
  return std::to_string(value);
}

// Positions must match the enumerator values in AdsTypes.h: 3 has to find APPLOVININTERSTITIAL.
constexpr std::array<std::string_view, 7> kInterstitial{"FACEBOOKINTERSTITIAL", "UNITYADS",   "ADMOBINTERSTITIAL",
                                                        "APPLOVININTERSTITIAL", "CHARTBOOST", "VUNGLEINTERSTITIAL",
                                                        "INTERSTITIAL_CROSSPROMO"};
constexpr std::array<std::string_view, 4> kRewarded{"UNITYADSREWARDEDVIDEO", "ADMOBREWARDEDVIDEO", "FACEBOOKREWARDED",
                                                    "VUNGLEREWARDED"};
constexpr std::array<std::string_view, 2> kNative{"FacebookNative", "AdmobNative"};

}  // namespace

std::string interstitialName(int value) { return nameIn(kInterstitial, value); }
std::string rewardedName(int value) { return nameIn(kRewarded, value); }
std::string nativeName(int value) { return nameIn(kNative, value); }

}  // namespace ct
