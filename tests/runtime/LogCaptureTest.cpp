/*
 * Checks that the log sink, shared by all threads, can be captured, nested and replaced. A
 * LogCapture takes over the sink for its lifetime and gives it back when destroyed, so captures
 * have to nest like scopes. setSink returns the previous sink, which the tests put back by hand.
 */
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
  // Joined at once, so that the worker's line is certain to come last.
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
  // The custom sink refers to the local vector, so it must be replaced before the test returns.
  Log::setSink(std::move(previous));
}

TEST(LogSink, ASinkThatLogsSendsItsOwnLinesToStandardErrorInsteadOfLockingUp) {
  Lines seen;
  auto previous = Log::setSink([&seen](LogLevel, std::string_view line) {
    seen.emplace_back(line);
    // If this line went back to the sink it would recurse without end; instead each call leaves
    // one bare line on standard error.
    Log::warning("sink saw a line");  // re-enters from inside the sink
  });
  testing::internal::CaptureStderr();
  std::thread writer([] {
    Log::info("first");
    Log::info("second");
  });
  writer.join();
  const std::string err = testing::internal::GetCapturedStderr();
  Log::setSink(std::move(previous));
  EXPECT_EQ(seen, (Lines{"first", "second"}));
  EXPECT_EQ(err, "sink saw a line\nsink saw a line\n");
}

}  // namespace
}  // namespace ct
