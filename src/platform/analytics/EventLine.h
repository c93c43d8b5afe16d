#pragma once
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsService.h"

namespace ct {

// One stored analytics record as a single JSON line ending in '\n':
//   {"time":"2024-05-01T12:00:00.123Z","name":"level_success","params":{"level_name":"Level0"}}
//   {"time":"...","screen":"main"}            (a screen change; "screen_class" when given)
// Texts are escaped for JSON; bytes that are not UTF-8 become U+FFFD.
namespace event_line {

using TimePoint = std::chrono::system_clock::time_point;

std::string event(TimePoint time, std::string_view name, std::span<const AnalyticsParameter> parameters);
std::string screen(TimePoint time, std::string_view screenName, std::optional<std::string_view> screenClass);

void appendJsonString(std::string& out, std::string_view text);
void appendTime(std::string& out, TimePoint time);

}  // namespace event_line
}  // namespace ct
