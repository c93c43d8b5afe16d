/*
 * Checks the text that event_line produces for events, screen changes and times. Some tests
 * compare the exact bytes, which fixes field order and number format; others parse the line again
 * and compare the decoded values, which checks the escaping. Both use one fixed time, so the
 * output does not depend on the clock.
 */
#include "platform/analytics/EventLine.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>

#include "platform/analytics/Json.h"

namespace ct {
namespace {

using testing::Json;
// Written as 2023-11-14T22:13:20.123Z in the expected lines below.
const event_line::TimePoint kTime{std::chrono::milliseconds(1'700'000'000'123)};

// The first line end must also be the last character, so line ends inside a value have to be
// escaped. If parsing fails, an empty Json is returned and the caller's own checks still run.
Json parseLine(const std::string& line) {
  EXPECT_FALSE(line.empty());
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(line.find('\n'), line.size() - 1) << "one record, one line";
  auto json = Json::parse(line);
  EXPECT_TRUE(json.has_value()) << line;
  return json.value_or(Json{});
}

struct TextCase {
  const char* label;
  std::string raw;
  // Equal to raw for valid UTF-8. Otherwise each invalid byte becomes one U+FFFD, so the two bytes
  // of the cut sequence give two of them.
  std::string decoded;
};

class EventLineText : public ::testing::TestWithParam<TextCase> {};

TEST_P(EventLineText, NamesAndValuesComeBackExactlyFromTheJson) {
  const auto& c = GetParam();
  // Uses the text as key and value, and below as event name too, so all three places must escape
  // alike.
  const AnalyticsParameter parameters[] = {{c.raw, c.raw}};
  auto json = parseLine(event_line::event(kTime, c.raw, parameters));
  EXPECT_EQ(json["name"].text(), c.decoded);
  ASSERT_EQ(json["params"].object().size(), 1u);
  EXPECT_EQ(json["params"][c.decoded].text(), c.decoded);
}

// Texts with a NUL byte are given a length, as the literal would otherwise end there. The stray
// byte literal is split because "b" would be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Escaping, EventLineText,
    ::testing::Values(TextCase{"plain", "level_success", "level_success"},
                      TextCase{"quotes", "say \"hi\"", "say \"hi\""},
                      TextCase{"backslash", "C:\\dir\\", "C:\\dir\\"},
                      TextCase{"newline", "two\nlines\r\n", "two\nlines\r\n"},
                      TextCase{"controls", std::string("\x01\x1f\x7f\t\b\f", 6), std::string("\x01\x1f\x7f\t\b\f", 6)},
                      TextCase{"nul", std::string("a\0b", 3), std::string("a\0b", 3)},
                      TextCase{"utf8", "Lieferung \xce\x94 \xf0\x9f\x9a\x9a", "Lieferung \xce\x94 \xf0\x9f\x9a\x9a"},
                      TextCase{"stray byte", "a\xff" "b", "a\xef\xbf\xbd" "b"},
                      TextCase{"lone continuation", "\x80", "\xef\xbf\xbd"},
                      TextCase{"overlong slash", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
                      TextCase{"surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
                      TextCase{"cut sequence", "\xe2\x82", "\xef\xbf\xbd\xef\xbf\xbd"},
                      TextCase{"above unicode", "\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}),
    [](const auto& info) {
      // Test names may not contain spaces, so they become underscores.
      std::string name = info.param.label;
      for (auto& c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST(EventLine, KeepsParameterTypesAndOrder) {
  const AnalyticsParameter parameters[] = {
      {"level_name", std::string("Level0")},
      {"day_reward", std::int64_t{3}},
      {"min", std::numeric_limits<std::int64_t>::min()},
      {"max", std::numeric_limits<std::int64_t>::max()},
      {"empty", std::string()},
  };
  // The exact text shows that parameters keep the order they were given in, and that both 64-bit
  // limits are written as plain integers without rounding.
  auto line = event_line::event(kTime, "mixed", parameters);
  EXPECT_EQ(line,
            "{\"time\":\"2023-11-14T22:13:20.123Z\",\"name\":\"mixed\",\"params\":{\"level_name\":\"Level0\","
            "\"day_reward\":3,\"min\":-9223372036854775808,\"max\":9223372036854775807,\"empty\":\"\"}}\n");
  auto json = parseLine(line);
  EXPECT_EQ(json["params"]["min"].integer(), std::numeric_limits<std::int64_t>::min());
}

TEST(EventLine, EventWithoutParametersHasAnEmptyObject) {
  EXPECT_EQ(event_line::event(kTime, "game_start", {}),
            "{\"time\":\"2023-11-14T22:13:20.123Z\",\"name\":\"game_start\",\"params\":{}}\n");
}

TEST(EventLine, ScreenChangeCarriesTheClassOnlyWhenGiven) {
  EXPECT_EQ(event_line::screen(kTime, "main", std::nullopt),
            "{\"time\":\"2023-11-14T22:13:20.123Z\",\"screen\":\"main\"}\n");
  // The quote in the class name checks that this field is escaped as well.
  auto json = parseLine(event_line::screen(kTime, "game", "Game\"Screen"));
  EXPECT_EQ(json["screen"].text(), "game");
  EXPECT_EQ(json["screen_class"].text(), "Game\"Screen");
}

TEST(EventLine, TimeIsUtcWithMilliseconds) {
  struct Case {
    std::int64_t ms;
    const char* text;
  };
  // The second case falls on a leap day. For -1 the time must round down to the second before 1970
  // and show 999 ms, not a negative fraction.
  for (auto c : {Case{0, "\"1970-01-01T00:00:00.000Z\""}, Case{951'782'400'007, "\"2000-02-29T00:00:00.007Z\""},
                 Case{-1, "\"1969-12-31T23:59:59.999Z\""}}) {
    std::string out;
    event_line::appendTime(out, event_line::TimePoint{std::chrono::milliseconds(c.ms)});
    EXPECT_EQ(out, c.text);
  }
  // The current time has no fixed text to compare with, so just its shape is checked, quotes
  // included.
  std::string now;
  event_line::appendTime(now, std::chrono::system_clock::now());
  EXPECT_TRUE(std::regex_match(now, std::regex(R"("\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z")"))) << now;
}

}  // namespace
}  // namespace ct
