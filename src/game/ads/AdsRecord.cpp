#include "game/ads/AdsRecord.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstring>

namespace ct {
namespace {

constexpr std::array<std::string_view, AdsRecord::kCount> kNames = {
    "testAds", "MainMenu", "OnSuccess", "OnFailure", "LoadingScene1", "onReward", "onNative",
    "AdmobInterstitialAdUnitID", "AdmobRewardedVideoAdUnitID", "AdmobBannerAdUnitID", "AdmobNativeAdUnitID",
    "AdmobAppID", "ApplovinID", "UnityadsAppID", "FacebookInterstitialUnitId", "FacebookRewardedUnitId",
    "FacebookNativeId", "FacebookBannerId", "storeLink", "imgLinks", "IconStoreLinks", "IconImgLinks", "apiLevel",
    "BannerData"};

// A perfect hash of the known names (checked when the table is built): one comparison a lookup.
constexpr std::size_t hashOf(std::string_view name) {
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

std::uint64_t word(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Each known name with its end mark, 8 to 32 bytes, compared as four words whose offsets
// are worked out here (they overlap on shorter names): no loop, no branch, no library call.
struct Pattern {
  std::size_t size;                      // the name's length
  std::array<std::size_t, 4> offsets{};  // of the four words within the name and its end mark
};

constexpr std::array<Pattern, AdsRecord::kCount> kPatterns = [] {
  std::array<Pattern, AdsRecord::kCount> patterns{};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    const std::size_t bytes = kNames[i].size() + 1;
    if (bytes < 8 || bytes > 32) throw "a known name must fill one to four words";
    const std::size_t last = bytes - 8;
    patterns[i] = {kNames[i].size(), {0, last / 3, last * 2 / 3, last}};
  }
  return patterns;
}();

// The known name in hash slot of `name`, or -1.
int candidate(std::string_view name) { return name.empty() ? -1 : kTable.slots[hashOf(name)]; }

// Whether a name as the parser leaves it, `size` characters and its end mark, is known name
// `i`: the words read stay within it once its length is known to be the known name's.
bool isNamed(const char* name, std::size_t size, std::size_t i) {
  const Pattern& p = kPatterns[i];
  if (p.size != size) return false;
  const char* known = kNames[i].data();
  std::uint64_t diff = 0;
  for (std::size_t offset : p.offsets) diff |= word(known + offset) ^ word(name + offset);
  return diff == 0;
}

// Documents list the names in the order the game knows them, so the one after the last name
// found is tried first, without waiting for the hash.
AdsRecord::Attribute terminatedNamed(const char* name, std::size_t expected) {
  const std::size_t size = std::strlen(name);
  if (expected < kNames.size() && isNamed(name, size, expected)) return static_cast<AdsRecord::Attribute>(expected);
  const int i = candidate(std::string_view(name, size));
  return i >= 0 && isNamed(name, size, static_cast<std::size_t>(i)) ? static_cast<AdsRecord::Attribute>(i)
                                                                    : AdsRecord::kCount;
}

}  // namespace

const unsigned AdsRecord::kParseOptions = pugi::parse_escapes;

AdsRecord::Attribute AdsRecord::attributeNamed(std::string_view name) {
  const int i = candidate(name);
  return i >= 0 && kNames[static_cast<std::size_t>(i)] == name ? static_cast<Attribute>(i) : kCount;
}

AdsRecord AdsRecord::read(const pugi::xml_node& record) {
  AdsRecord out;
  auto step = record.attributes_begin();
  if (step == record.attributes_end()) return out;
  // The iterator keeps its current attribute inside itself, so this reference follows every
  // step: one library call moves on, where next_attribute() costs a copy and two calls.
  const pugi::xml_attribute& attribute = *step;
  std::size_t expected = 0;
  for (;; ++step) {
    const char* name = attribute.name();
    if (!*name && attribute.empty()) return out;  // a parsed attribute always has a name
    const Attribute a = terminatedNamed(name, expected);
    if (a == kCount) continue;
    expected = static_cast<std::size_t>(a) + 1;
    if (!out.values[a]) out.values[a] = attribute.value();
  }
}

}  // namespace ct
