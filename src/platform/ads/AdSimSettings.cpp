/*
 * Reads the simulated networks' settings from XML. parse starts from the built-in values and
 * overwrites just the attributes it finds, so a partial file is enough, but the first bad value or
 * name rejects the whole file. load wraps it with a size limit and turns each failure into a
 * logged warning and the defaults.
 */
#include "platform/ads/AdSimSettings.h"

#include <pugixml.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

#include "runtime/Log.h"

namespace ct {
namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr double kLongest = 3600.0;

bool readNumber(const pugi::xml_node& node, const char* name, double low, double high, double& out,
                std::string& error) {
  auto attribute = node.attribute(name);
  // A missing attribute counts as success and leaves `out` at its earlier value.
  if (!attribute) return true;
  std::string text = attribute.value();
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The end check rejects trailing text such as "5s". An empty value needs its own test because
  // strtod then stops right at the terminator, and NaN needs isfinite because it passes both range
  // comparisons.
  if (text.empty() || *end != '\0' || !std::isfinite(value) || value < low || value > high) {
    error = std::string(name) + "=\"" + text + "\" is not a number from " + std::to_string(low) + " to " +
            std::to_string(high);
    return false;
  }
  out = value;
  return true;
}

}  // namespace

std::optional<AdSimSettings> AdSimSettings::parse(std::string_view xml, std::string& error) {
  pugi::xml_document doc;
  if (auto result = doc.load_buffer(xml.data(), xml.size()); !result) {
    error = std::string("not XML: ") + result.description();
    return std::nullopt;
  }
  auto root = doc.child("adnetworks");
  if (!root) {
    error = "no <adnetworks> element";
    return std::nullopt;
  }
  AdSimSettings settings;
  if (!readNumber(root, "closeAfter", 0, kLongest, settings.closeAfter, error)) return std::nullopt;
  for (auto network : root.children("network")) {
    auto n = networkFromKey(network.attribute("name").value());
    if (!n) {
      error = std::string("unknown network \"") + network.attribute("name").value() + "\"";
      return std::nullopt;
    }
    for (auto format : network.children("format")) {
      auto f = formatFromKey(format.attribute("name").value());
      if (!f) {
        error = std::string("unknown format \"") + format.attribute("name").value() + "\"";
        return std::nullopt;
      }
      // A reference into the table, so a repeated element for the same network and format
      // overrides only the attributes it carries.
      auto& b = settings.at(*n, *f);
      if (!readNumber(format, "fill", 0, 1, b.fillRate, error) ||
          !readNumber(format, "latency", 0, kLongest, b.latency, error) ||
          !readNumber(format, "length", 0, kLongest, b.length, error))
        return std::nullopt;
    }
  }
  return settings;
}

AdSimSettings AdSimSettings::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The one extra byte reveals an oversized file without reading it all: 65536 bytes pass, while
  // 65537 are refused.
  std::string text(kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A short file sets the stream's fail state, so the length comes from gcount and not from the
  // stream's status.
  text.resize(static_cast<std::size_t>(in.gcount()));
  std::string error;
  if (!in.is_open())
    error = "cannot be read";
  else if (text.size() > kMaxFileBytes)
    error = "is over 64 KiB";
  else if (auto settings = parse(text, error))
    return *settings;
  Log::warning("Ad network settings " + file.string() + ": " + error + "; the built-in ones hold");
  return {};
}

}  // namespace ct
