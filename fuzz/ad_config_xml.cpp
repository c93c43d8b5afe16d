#include <pugixml.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/ads/AdsRecord.h"
#include "game/ads/ConfigValues.h"
#include "game/ads/WellFormed.h"

// The advert configuration as the reader takes it apart: only a well-formed document, its
// records, their attributes by exact name, lists cut at commas (whole, or up to a bound with
// the rest counted), booleans and integers.
namespace {

constexpr std::size_t kMaxDocumentBytes = 2 * 1024 * 1024;

void checkList(std::string_view value) {
  auto entries = ct::ads::cutList(value);
  // Entries are neither trimmed nor dropped: joined again they give the value back.
  std::string joined;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) joined += ',';
    joined += entries[i];
  }
  if (joined != value) std::abort();
  if (entries.size() != static_cast<std::size_t>(std::count(value.begin(), value.end(), ',')) + 1) std::abort();
  // The bounded cut is the whole cut's beginning, and counts all of it.
  for (std::size_t limit : {std::size_t{1}, std::size_t{3}, ct::ads::kMaxOrderEntries}) {
    const auto bounded = ct::ads::cutList(value, limit);
    if (bounded.total != entries.size() || bounded.entries.size() != std::min(limit, entries.size())) std::abort();
    if (!std::equal(bounded.entries.begin(), bounded.entries.end(), entries.begin())) std::abort();
  }
}

void checkRecord(const pugi::xml_node& node) {
  const auto record = ct::AdsRecord::read(node);
  for (auto attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
    const auto a = ct::AdsRecord::attributeNamed(attribute.name());
    if (a == ct::AdsRecord::kCount) continue;
    // The record holds the first attribute of each name, as a lookup by name finds it.
    if (record.values[a] != node.attribute(attribute.name()).value()) std::abort();
    checkList(record.value(a));
  }
  if (auto level = ct::ads::parseInteger(record.value(ct::AdsRecord::apiLevel)))
    if (ct::ads::parseInteger(std::to_string(*level)) != level) std::abort();
  if (auto flag = ct::ads::parseBoolean(record.value(ct::AdsRecord::testAds)))
    if (ct::ads::parseBoolean(*flag ? "true" : "false") != flag) std::abort();
  for (const auto& entry : ct::ads::cutList(record.value(ct::AdsRecord::BannerData))) (void)ct::ads::parseInteger(entry);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxDocumentBytes) return 0;
  if (ct::ads::notWellFormed(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  pugi::xml_document document;
  if (!document.load_buffer(data, size, ct::AdsRecord::kParseOptions)) return 0;
  for (const pugi::xml_node& record : document.document_element().children("IDs")) {
    if (std::string_view(record.name()) != "IDs") std::abort();
    checkRecord(record);
  }
  return 0;
}
