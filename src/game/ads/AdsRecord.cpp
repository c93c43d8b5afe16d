/*
 * Turns the attributes of one XML element into an array indexed by Attribute, ignoring names it
 * does not know. Lookup goes through a hash table built at compile time. The values remain
 * pointers into the pugixml document, which must outlive the record.
 */
#include "game/ads/AdsRecord.h"

#include <pugixml.hpp>

namespace ct {
namespace {

// The order must match the Attribute enum, because a position in this list is cast straight to an
// Attribute.
constexpr std::array<std::string_view, AdsRecord::kCount> kNames = {
    "testAds", "MainMenu", "OnSuccess", "OnFailure", "LoadingScene1", "onReward", "onNative",
    "AdmobInterstitialAdUnitID", "AdmobRewardedVideoAdUnitID", "AdmobBannerAdUnitID", "AdmobNativeAdUnitID",
    "AdmobAppID", "ApplovinID", "UnityadsAppID", "FacebookInterstitialUnitId", "FacebookRewardedUnitId",
    "FacebookNativeId", "FacebookBannerId", "storeLink", "imgLinks", "IconStoreLinks", "IconImgLinks", "apiLevel",
    "BannerData"};

// A perfect hash of the known names (checked when the table is built): one comparison a lookup.
constexpr std::size_t hashOf(std::string_view name) {
  // Reads the first character, so the name must not be empty. For "testAds" the sum is 49 + 116 +
  // 116 * 33 = 3993, which leaves slot 25.
  return (name.size() * 7 + static_cast<unsigned char>(name[0]) + static_cast<unsigned char>(name[name.size() / 2]) * 33) % 64;
}

struct Table {
  std::array<signed char, 64> slots{};
  constexpr Table() {
    for (auto& s : slots) s = -1;
    for (int i = 0; i < AdsRecord::kCount; ++i) {
      auto& slot = slots[hashOf(kNames[static_cast<std::size_t>(i)])];
      if (slot >= 0) throw "two names share a slot";  // stops the constant evaluation
      slot = static_cast<signed char>(i);
    }
  }
};
constexpr Table kTable;

}  // namespace

const unsigned AdsRecord::kParseOptions = pugi::parse_escapes;

AdsRecord::Attribute AdsRecord::attributeNamed(std::string_view name) {
  if (name.empty()) return kCount;
  const signed char i = kTable.slots[hashOf(name)];
  // An unknown name can hash to an occupied slot, so the full comparison decides.
  return i >= 0 && kNames[static_cast<std::size_t>(i)] == name ? static_cast<Attribute>(i) : kCount;
}

std::string_view AdsRecord::nameOf(Attribute a) { return a < kCount ? kNames[static_cast<std::size_t>(a)] : ""; }

AdsRecord AdsRecord::read(const pugi::xml_node& record) {
  AdsRecord out;
  for (auto attribute = record.first_attribute(); attribute; attribute = attribute.next_attribute()) {
    const Attribute a = attributeNamed(attribute.name());
    if (a != kCount && !out.values[a]) out.values[a] = attribute.value();
  }
  return out;
}

}  // namespace ct
