/*
 * Checks how a configuration record is read from XML attributes and how the texts in it become
 * lists, booleans and integers. AdsRecord matches attribute names to numbers and reports which are
 * present; the ads:: helpers then interpret a value, which the record hands over as written. The
 * larger test builds records in different orders and compares each known attribute with an
 * expected list, so absent names are checked as well as present ones.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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
  // The position in the array is the expected attribute number, so the names have to stay in the
  // order of the enumeration, with at least kCount of them.
  for (int i = 0; i < AdsRecord::kCount; ++i) EXPECT_EQ(AdsRecord::attributeNamed(names[i]), i) << names[i];
  // kCount doubles as the answer for an unknown name. Case and a trailing space both make a name
  // unknown.
  for (const char* other : {"mainmenu", "TestAds", "", "MainMenu ", "IDs"})
    EXPECT_EQ(AdsRecord::attributeNamed(other), AdsRecord::kCount) << other;
}

TEST(AdsRecord, TheFirstOfANameCountsAndOthersAreIgnored) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<r><IDs Other="1" MainMenu="A,,B," apiLevel=" 31 "/></r>)"));
  auto record = AdsRecord::read(doc.first_child().first_child());
  EXPECT_TRUE(record.has(AdsRecord::MainMenu));
  EXPECT_FALSE(record.has(AdsRecord::OnSuccess));
  // Empty items keep their place: the three commas of "A,,B," give four items, the last one empty.
  EXPECT_EQ(ads::cutList(record.value(AdsRecord::MainMenu)), (std::vector<std::string>{"A", "", "B", ""}));
  EXPECT_EQ(ads::parseInteger(record.value(AdsRecord::apiLevel)), 31);
}

// Lists are cut at commas without trimming, so " B" keeps its space. Booleans and integers do
// allow spaces around them, and answer nullopt for text they cannot read, which keeps a bad value
// apart from false or 0.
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
  // The whole text has to be one decimal number with at most one sign. 99999999999 is beyond the
  // range of int and gives nullopt instead of a wrapped value.
  for (const Int& c : {Int{"30", 30}, Int{" -7 ", -7}, Int{"+31", 31}, Int{"3.0", std::nullopt}, Int{"", std::nullopt},
                       Int{"99999999999", std::nullopt}, Int{"+-1", std::nullopt}, Int{"0x1F", std::nullopt}})
    EXPECT_EQ(ads::parseInteger(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace ct

namespace ct {
namespace {

// The known names in the order the game lists them, each its own attribute's number.
constexpr const char* kKnown[] = {"testAds", "MainMenu", "OnSuccess", "OnFailure", "LoadingScene1", "onReward",
                                  "onNative", "AdmobInterstitialAdUnitID", "AdmobRewardedVideoAdUnitID",
                                  "AdmobBannerAdUnitID", "AdmobNativeAdUnitID", "AdmobAppID", "ApplovinID",
                                  "UnityadsAppID", "FacebookInterstitialUnitId", "FacebookRewardedUnitId",
                                  "FacebookNativeId", "FacebookBannerId", "storeLink", "imgLinks", "IconStoreLinks",
                                  "IconImgLinks", "apiLevel", "BannerData"};

using Holds = std::vector<std::pair<AdsRecord::Attribute, std::string>>;

// A record of every known name, the value of each "v" and its name, in the game's order or reversed.
std::pair<std::string, Holds> everyKnownName(bool reversed) {
  std::vector<std::string> attributes;
  Holds holds;
  for (int i = 0; i < AdsRecord::kCount; ++i) {
    // The value carries its own attribute's name, such as "vMainMenu", so a value filed under the
    // wrong attribute shows up in the comparison.
    const std::string value = std::string("v") + kKnown[i];
    attributes.push_back(std::string(kKnown[i]) + "=\"" + value + "\"");
    holds.emplace_back(static_cast<AdsRecord::Attribute>(i), value);
  }
  // Just the text is reversed. The expected list is looked up by attribute, so its order has no
  // effect and it serves both directions.
  if (reversed) std::reverse(attributes.begin(), attributes.end());
  std::string text = "<r><IDs";
  for (const auto& a : attributes) text += "\n " + a;
  return {text + "/></r>", holds};
}

// Each case: a record and what it holds; every other known name is absent.
TEST(AdsRecord, ReadsAnyOrderOfNamesAndRejectsNearMisses) {
  struct Case {
    std::string xml;
    Holds holds;
  };
  const auto [inOrder, all] = everyKnownName(false);
  const Case cases[] = {
      {inOrder, all},
      {everyKnownName(true).first, all},
      // Same length and first letters, one letter off at the start, middle or end, shorter, longer.
      {R"(<r><IDs MainMen="a" MainMenuX="b" mainMenu="c" MxinMenu="d" MainMenu="ok" LoadingScene2="e"
           AdmobInterstitialAdUnitIX="f" AdmobInterstitialXdUnitID="g" A="h" testAd="i" OnSuccess="s"/></r>)",
       {{AdsRecord::MainMenu, "ok"}, {AdsRecord::OnSuccess, "s"}}},
      {R"(<r><IDs OnSuccess="first" MainMenu="m" OnSuccess="second" testAds="t" testAds="u"/></r>)",
       {{AdsRecord::OnSuccess, "first"}, {AdsRecord::MainMenu, "m"}, {AdsRecord::testAds, "t"}}},
      {R"(<r><IDs/></r>)", {}},
      {R"(<r><IDs Other="1" other="2"/></r>)", {}},
  };
  for (const Case& c : cases) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(c.xml.c_str(), AdsRecord::kParseOptions)) << c.xml;
    const AdsRecord record = AdsRecord::read(doc.first_child().first_child());
    for (int i = 0; i < AdsRecord::kCount; ++i) {
      const auto a = static_cast<AdsRecord::Attribute>(i);
      // Stays null when the case does not list the attribute, which then has to be absent.
      // Otherwise it points into c.holds, which outlives this loop.
      const std::string* expected = nullptr;
      for (const auto& [attribute, value] : c.holds)
        if (attribute == a) expected = &value;
      // A mismatch here ends the whole test, so value is asked for only where presence has been
      // confirmed.
      ASSERT_EQ(record.has(a), expected != nullptr) << c.xml << "\n" << kKnown[i];
      if (expected) {
        EXPECT_EQ(record.value(a), *expected) << c.xml << "\n" << kKnown[i];
      }
    }
  }
}

TEST(AdsRecord, AnAttributeWithoutANameDoesNotEndTheRecord) {
  pugi::xml_document doc;
  // Built node by node because XML text cannot contain an attribute without a name. MainMenu comes
  // after the nameless one, so a reader that took an empty name for the end of the attributes
  // would miss it.
  auto record = doc.append_child("r").append_child("IDs");
  record.append_attribute("").set_value("nameless");
  record.append_attribute("MainMenu").set_value("A,B");
  EXPECT_EQ(AdsRecord::read(record).value(AdsRecord::MainMenu), "A,B");
}

}  // namespace
}  // namespace ct
