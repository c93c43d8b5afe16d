/*
 * Builds the JSON lines that the analytics store keeps, one for an event or a screen change. Both
 * builders write the time first, then pass names and texts through appendJsonString, which escapes
 * control characters and replaces malformed UTF-8. A newline inside a text is thus never written
 * raw, and the closing one marks the end of the record.
 */
#include "platform/analytics/EventLine.h"

#include <cstdio>
#include <ctime>

namespace ct::event_line {
namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 (RFC 3629:
// no overlong forms, no surrogates, nothing above U+10FFFF).
std::size_t utf8Length(std::string_view s) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  auto cont = [&](std::size_t i) { return i < s.size() && (at(i) & 0xC0) == 0x80; };
  // Needs a non-empty view, since the first byte is read unchecked; the loop in appendJsonString
  // ensures that.
  unsigned char b = at(0);
  // C0 and C1 could only start overlong forms, and 80 to BF are continuation bytes, so they all
  // fall through to 0.
  if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    // E0 80 80 would be an overlong form of U+0000; the smallest valid second byte, A0, gives
    // U+0800.
    if (b == 0xE0 && at(1) < 0xA0) return 0;
    // ED A0 80 would be U+D800, the first surrogate.
    if (b == 0xED && at(1) > 0x9F) return 0;
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (b == 0xF0 && at(1) < 0x90) return 0;
    // F4 8F BF BF is U+10FFFF, the highest code point.
    if (b == 0xF4 && at(1) > 0x8F) return 0;
    return 4;
  }
  return 0;
}

void appendParameterValue(std::string& out, const AnalyticsParameter& parameter) {
  if (const auto* text = std::get_if<std::string>(&parameter.value))
    appendJsonString(out, *text);
  else
    out += std::to_string(std::get<std::int64_t>(parameter.value));
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          if (byte < 0x20 || byte == 0x7F) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
          } else {
            out += static_cast<char>(byte);
          }
      }
      ++i;
      continue;
    }
    std::size_t length = utf8Length(text.substr(i));
    if (length == 0) {
      out += kReplacement;
      // Moves on by one byte, so a valid character after a bad byte survives. A cut-off E2 82
      // gives two replacement characters.
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  out += '"';
}

void appendTime(std::string& out, TimePoint time) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  int millis = static_cast<int>(ms % 1000);
  // Division rounds toward zero, so times before 1970 need a borrow: -1 ms gives second 0 and -1,
  // corrected to second -1 and 999.
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  std::tm parts{};
  ::gmtime_r(&seconds, &parts);
  char text[80];
  std::snprintf(text, sizeof text, "\"%04d-%02d-%02dT%02d:%02d:%02d.%03dZ\"", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, millis);
  out += text;
}

std::string event(TimePoint time, std::string_view name, std::span<const AnalyticsParameter> parameters) {
  std::string out;
  out.reserve(64 + name.size() + parameters.size() * 32);
  out += "{\"time\":";
  appendTime(out, time);
  out += ",\"name\":";
  appendJsonString(out, name);
  out += ",\"params\":{";
  bool first = true;
  for (const auto& parameter : parameters) {
    if (!first) out += ',';
    first = false;
    appendJsonString(out, parameter.name);
    out += ':';
    appendParameterValue(out, parameter);
  }
  out += "}}\n";
  return out;
}

std::string screen(TimePoint time, std::string_view screenName, std::optional<std::string_view> screenClass) {
  std::string out = "{\"time\":";
  appendTime(out, time);
  out += ",\"screen\":";
  appendJsonString(out, screenName);
  // An absent class leaves the key out; an empty one is written as "".
  if (screenClass) {
    out += ",\"screen_class\":";
    appendJsonString(out, *screenClass);
  }
  out += "}\n";
  return out;
}

}  // namespace ct::event_line

