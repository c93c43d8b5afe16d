#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "game/ads/AdsRecord.h"
#include "game/ads/ConfigValues.h"

namespace ct {
namespace {

TEST(AdsRecord, EveryKnownAttributeIsFoundByItsExactName) {
  const char* names[] = {"testAds", "MainMenu", "OnSuccess", "OnFailure", "LoadingScene1", "onReward", "onNative",
                         "AdmobInterstitialAdUnitID", "AdmobRewardedVideoAdUnitID", "AdmobBannerAdUnitID",
                         "AdmobNativeAdUnitID", "AdmobAppID", "ApplovinID", "UnityadsAppID",
                         "FacebookInterstitialUnitId", "FacebookRewardedUnitId", "FacebookNativeId", "FacebookBannerId",
                         "storeLink", "imgLinks", "IconStoreLinks", "IconImgLinks", "apiLevel", "BannerData"};
  for (int i = 0; i < AdsRecord::kCount; ++i) EXPECT_EQ(AdsRecord::attributeNamed(names[i]), i) << names[i];
  for (const char* other : {"mainmenu", "TestAds", "", "MainMenu ", "IDs"})
    EXPECT_EQ(AdsRecord::attributeNamed(other), AdsRecord::kCount) << other;
}

TEST(AdsRecord, TheFirstOfANameCountsAndOthersAreIgnored) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<r><IDs Other="1" MainMenu="A,,B," apiLevel=" 31 "/></r>)"));
  auto record = AdsRecord::read(doc.first_child().first_child());
  EXPECT_TRUE(record.has(AdsRecord::MainMenu));
  EXPECT_FALSE(record.has(AdsRecord::OnSuccess));
  EXPECT_EQ(ads::cutList(record.value(AdsRecord::MainMenu)), (std::vector<std::string>{"A", "", "B", ""}));
  EXPECT_EQ(ads::parseInteger(record.value(AdsRecord::apiLevel)), 31);
}

TEST(ConfigValues, TheDocumentsValueSyntax) {
  EXPECT_EQ(ads::cutList(""), (std::vector<std::string>{""}));
  EXPECT_EQ(ads::cutList("A, B"), (std::vector<std::string>{"A", " B"}));
  struct Bool {
    const char* text;
    std::optional<bool> value;
  };
  for (const Bool& c : {Bool{"true", true}, Bool{" TRUE ", true}, Bool{"False", false}, Bool{"yes", std::nullopt},
                        Bool{"", std::nullopt}, Bool{"t rue", std::nullopt}})
    EXPECT_EQ(ads::parseBoolean(c.text), c.value) << c.text;
  struct Int {
    const char* text;
    std::optional<int> value;
  };
  for (const Int& c : {Int{"30", 30}, Int{" -7 ", -7}, Int{"+31", 31}, Int{"3.0", std::nullopt}, Int{"", std::nullopt},
                       Int{"99999999999", std::nullopt}, Int{"+-1", std::nullopt}, Int{"0x1F", std::nullopt}})
    EXPECT_EQ(ads::parseInteger(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace ct
