#pragma once
#include <array>
#include <string_view>

namespace pugi {
class xml_node;
}

namespace ct {

// One "IDs" record of the advert configuration: the value of each attribute the game
// knows, found in one pass over the record's attributes (the first of a name counts),
// pointing into the parsed document. The reader cuts and checks the values as it applies
// them, group by group.
struct AdsRecord {
  enum Attribute {
    testAds, MainMenu, OnSuccess, OnFailure, LoadingScene1, onReward, onNative,
    AdmobInterstitialAdUnitID, AdmobRewardedVideoAdUnitID, AdmobBannerAdUnitID, AdmobNativeAdUnitID, AdmobAppID,
    ApplovinID, UnityadsAppID, FacebookInterstitialUnitId, FacebookRewardedUnitId, FacebookNativeId, FacebookBannerId,
    storeLink, imgLinks, IconStoreLinks, IconImgLinks, apiLevel, BannerData,
    kCount
  };

  std::array<const char*, kCount> values{};  // nullptr: the record has no such attribute

  bool has(Attribute a) const { return values[a] != nullptr; }
  std::string_view value(Attribute a) const { return values[a] ? std::string_view(values[a]) : std::string_view(); }

  static AdsRecord read(const pugi::xml_node& record);
  // How the reader parses the document: entities expanded, attribute values left exactly as
  // written (no white space folded into blanks), end-of-line marks in text not rewritten.
  static const unsigned kParseOptions;
  // The attribute of that exact name, or kCount.
  static Attribute attributeNamed(std::string_view name);
  static std::string_view nameOf(Attribute a);
};

}  // namespace ct
