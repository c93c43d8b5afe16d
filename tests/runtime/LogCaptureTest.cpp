#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "runtime/Log.h"

namespace ct {
namespace {

using Lines = std::vector<std::string>;

TEST(LogCapture, KeepsExactLinesInOrderWithTheirLevels) {
  LogCapture log;
  Log::info("Loading MainScene");
  Log::warning("  padded  ");
  Log::error("Scene 'X' is not registered and cannot be loaded");
  Log::info("");
  std::thread([] { Log::info("from a worker"); }).join();
  EXPECT_EQ(log.lines(), (Lines{"Loading MainScene", "  padded  ", "Scene 'X' is not registered and cannot be loaded",
                                "", "from a worker"}));
  EXPECT_EQ(log.lines(LogLevel::Info), (Lines{"Loading MainScene", "", "from a worker"}));
  EXPECT_EQ(log.lines(LogLevel::Warning), Lines{"  padded  "});
  EXPECT_EQ(log.lines(LogLevel::Error), Lines{"Scene 'X' is not registered and cannot be loaded"});
  EXPECT_TRUE(log.contains("Loading MainScene"));
  EXPECT_FALSE(log.contains("Loading"));
  EXPECT_FALSE(log.contains("padded"));
}

TEST(LogCapture, NestedCaptureTakesLinesWhileItLivesThenHandsTheSinkBack) {
  Lines custom;
  auto previous = Log::setSink([&custom](LogLevel, std::string_view line) { custom.emplace_back(line); });
  {
    LogCapture outer;
    Log::info("one");
    {
      LogCapture inner;
      Log::info("two");
      EXPECT_EQ(inner.lines(), Lines{"two"});
    }
    Log::info("three");
    EXPECT_EQ(outer.lines(), (Lines{"one", "three"}));
  }
  Log::info("four");
  EXPECT_EQ(custom, Lines{"four"});
  Log::setSink(std::move(previous));
}

}  // namespace
}  // namespace ct
