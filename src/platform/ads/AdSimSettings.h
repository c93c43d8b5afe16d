#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/AdKinds.h"

namespace ct {

// How one network serves one format: the share of loads that fill, seconds from a load
// request to its answer, and how long the advert runs on screen.
struct AdBehaviour {
  double fillRate = 1.0;
  double latency = 0.5;
  double length = 5.0;
};

// The simulated networks' behaviour, from assets/adnetworks.xml (or --ad-sim FILE):
//   <adnetworks closeAfter="3">
//     <network name="admob"><format name="interstitial" fill="1" latency="0.5" length="5"/>...
struct AdSimSettings {
  std::array<std::array<AdBehaviour, kAdFormatCount>, kAdNetworkCount> table{};
  double closeAfter = 3.0;  // seconds before a full-screen advert offers its close (or skip) button

  AdBehaviour& at(AdNetwork n, AdFormat f) { return table[static_cast<int>(n)][static_cast<int>(f)]; }
  const AdBehaviour& at(AdNetwork n, AdFormat f) const { return table[static_cast<int>(n)][static_cast<int>(f)]; }

  // Values out of range (fill outside 0-1, latency or length negative or over an hour) are errors.
  static std::optional<AdSimSettings> parse(std::string_view xml, std::string& error);
  // The file's settings; a missing or faulty file keeps the defaults and says why in the debug log.
  static AdSimSettings load(const std::filesystem::path& file);
};

}  // namespace ct
