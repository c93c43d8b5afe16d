#include "app/cli/Words.h"

#include <gtest/gtest.h>

#include <set>

namespace ct::test {
namespace {

using cli::pathAndNumbers;
using cli::twoPaths;

std::function<bool(std::string_view)> namesOf(std::set<std::string, std::less<>> objects) {
  return [objects = std::move(objects)](std::string_view p) { return objects.count(p) > 0; };
}

TEST(Words, APathBeforeNumbersMayHoldSpaces) {
  const auto names = namesOf({"Scooter Turntable", "ColorWheel", "Level 5", "2", "Box 1"});
  struct Case {
    const char* line;
    std::size_t least, most;
    const char* path;
    std::vector<std::string_view> numbers;
  };
  const std::vector<Case> cases = {
      {"Scooter Turntable 200 0", 2, 3, "Scooter Turntable", {"200", "0"}},
      {"  Scooter Turntable\t200  0 ", 2, 3, "Scooter Turntable", {"200", "0"}},
      {"ColorWheel 150 -80 12", 2, 3, "ColorWheel", {"150", "-80", "12"}},
      // With a choice, the split that names an object wins.
      {"Level 5 10 20", 2, 3, "Level 5", {"10", "20"}},
      {"Box 1", 0, 1, "Box 1", {}},
      {"Box 1 30", 0, 1, "Box 1", {"30"}},
      // A path is always left, even one that reads as a number.
      {"2", 0, 1, "2", {}},
      // No object named either way: the most numbers.
      {"Nothing 1 2 3", 2, 3, "Nothing", {"1", "2", "3"}},
      {"Mouse X 0.5", 1, 1, "Mouse X", {"0.5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto split = pathAndNumbers(c.line, c.least, c.most, names);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->path, c.path);
    EXPECT_EQ(split->numbers, c.numbers);
  }
  for (const char* line : {"ColorWheel 150", "ColorWheel x y", "150 -80", "ColorWheel 150 inf"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(pathAndNumbers(line, 2, 3, names));
  }
}

TEST(Words, TwoPathsSplitWhereBothNameAnObject) {
  const auto names = namesOf({"Sport Bike Turntable", "Scooter Turntable", "Bike", "CheckPoint"});
  const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
      {"Sport Bike Turntable Scooter Turntable", "Sport Bike Turntable", "Scooter Turntable"},
      {"Bike CheckPoint", "Bike", "CheckPoint"},
      {"Bike  Scooter Turntable", "Bike", "Scooter Turntable"},
      // Neither split names two objects: the first word and the rest, for the failure to show.
      {"Nowhere Bike", "Nowhere", "Bike"},
  };
  for (const auto& [line, first, second] : cases) {
    SCOPED_TRACE(line);
    auto [a, b] = twoPaths(line, names);
    EXPECT_EQ(a, first);
    EXPECT_EQ(b, second);
  }
}

}  // namespace
}  // namespace ct::test
