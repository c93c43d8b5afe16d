#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The advert configuration as the reader walks it: every "IDs" child of the root, its
// attributes by exact name, lists cut at commas, booleans and integers with blanks around.
namespace {

constexpr std::size_t kMaxDocumentBytes = 2 * 1024 * 1024;

constexpr const char* kOrderAttributes[] = {"MainMenu", "OnSuccess", "OnFailure", "LoadingScene1", "onReward",
                                            "onNative"};
// Identifier attributes in reading order, with the slot each fills.
constexpr std::pair<const char*, int> kIdentifierSlots[] = {
    {"AdmobInterstitialAdUnitID", 0}, {"AdmobRewardedVideoAdUnitID", 1}, {"AdmobBannerAdUnitID", 2},
    {"AdmobNativeAdUnitID", 3},       {"AdmobAppID", 15},                 {"ApplovinID", 4},
    {"UnityadsAppID", 5},             {"FacebookInterstitialUnitId", 7},  {"FacebookRewardedUnitId", 8},
    {"FacebookNativeId", 9},          {"FacebookBannerId", 10}};
constexpr std::pair<const char*, const char*> kPromoPairs[] = {{"storeLink", "imgLinks"},
                                                               {"IconStoreLinks", "IconImgLinks"}};

std::vector<std::string_view> cutList(std::string_view value) {
  std::vector<std::string_view> entries;
  for (;;) {
    auto comma = value.find(',');
    entries.push_back(value.substr(0, comma));
    if (comma == std::string_view::npos) return entries;
    value.remove_prefix(comma + 1);
  }
}

std::string_view trimmed(std::string_view text) {
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<bool> parseBoolean(std::string_view text) {
  std::string word(trimmed(text));
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  if (word == "true") return true;
  if (word == "false") return false;
  return std::nullopt;
}

std::optional<long long> parseInteger(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void checkList(std::string_view value) {
  auto entries = cutList(value);
  // Entries are neither trimmed nor dropped: joined again they give the value back.
  std::string joined;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) joined += ',';
    joined.append(entries[i]);
  }
  if (joined != value) std::abort();
  if (entries.size() != static_cast<std::size_t>(std::count(value.begin(), value.end(), ',')) + 1) std::abort();
}

using Slots = std::optional<std::string>[20];

void walkRecord(const pugi::xml_node& record, Slots& adIds) {
  if (auto testAds = record.attribute("testAds")) (void)parseBoolean(testAds.value());

  // The order lists, then the identifiers: the first missing list ends this group.
  bool complete = true;
  for (const char* name : kOrderAttributes) {
    auto attribute = record.attribute(name);
    if (!attribute) {
      complete = false;
      break;
    }
    checkList(attribute.value());
  }
  if (complete)
    for (const auto& [name, slot] : kIdentifierSlots)
      if (auto attribute = record.attribute(name)) adIds[slot] = std::string(attribute.value());

  for (const auto& [stores, images] : kPromoPairs) {
    auto storeLinks = record.attribute(stores);
    auto imageLinks = record.attribute(images);
    if (storeLinks && imageLinks) {
      checkList(storeLinks.value());
      checkList(imageLinks.value());
    }
  }
  if (auto apiLevel = record.attribute("apiLevel")) {
    auto level = parseInteger(apiLevel.value());
    if (level && parseInteger(std::to_string(*level)) != level) std::abort();
  }
  if (auto banner = record.attribute("BannerData")) {
    checkList(banner.value());
    for (auto entry : cutList(banner.value())) (void)parseInteger(entry);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxDocumentBytes) return 0;
  pugi::xml_document document;
  if (!document.load_buffer(data, size)) return 0;
  const pugi::xml_node root = document.document_element();
  Slots adIds;
  for (const pugi::xml_node& record : root.children("IDs")) {
    if (std::string_view(record.name()) != "IDs") std::abort();
    walkRecord(record, adIds);
  }
  // Slots no attribute names stay absent.
  for (int slot : {6, 11, 12, 13, 14, 16, 17, 18, 19})
    if (adIds[slot]) std::abort();
  return 0;
}
