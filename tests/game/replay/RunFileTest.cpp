/*
 * Checks the run file by a round trip and by damage. sampleRun fills a record, encodeRun and
 * decodeRun take it to bytes and back, and the fields are compared. The refusal test then spoils a
 * good file one way at a time and expects the matching error. To spoil the contents themselves it
 * opens them with unpack and closes them again with packRunContents, so that the outer checks
 * still pass. Two short tests cover the ranking of results and the rounding of axes.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <functional>

#include "game/replay/RunFile.h"

namespace ct::replay {
namespace {

RunRecord sampleRun() {
  RunRecord run;
  RunHeader& h = run.header;
  h.gameVersion = "0.1";
  h.buildId = "test-build";
  h.mode = "Cofee";
  h.level = 7;
  h.vehicle = 2;
  h.seed = 0xdeadbeef;
  // This has more digits than a float can hold, so the exact comparison after decoding would show
  // a value narrowed on the way.
  h.clock.time = 12.345678901;
  h.clock.unscaledTime = 13.5;
  h.clock.fixedAccumulator = 0.0123;
  h.clock.frameCount = 812;
  h.clock.deltaTime = 1.0f / 60;
  h.settings = {{"Mode", "sCofee"}, {"CurrentLevel", "i7"}};
  h.result = {3, 41.25f, 1000, 63.5f};
  h.deliveries = {20.5f, 44.0f};
  run.keys = {"space", "escape", "return"};
  run.axes = {"Horizontal", "Vertical"};
  run.clickPaths = {"Canvas/StartPhone/Answer", "Canvas/StartUpPanel/Start"};
  for (int i = 0; i < 600; ++i) {
    RunFrame f;
    // One frame in fifty has another length, so the file has to carry both steady and changing
    // frame times.
    f.seconds = i % 50 == 0 ? 0.0171f : 1.0f / 60;
    // The key goes down in frame 101, stays held through 139 and comes up in 140, so each of the
    // three masks changes at its own frame.
    f.held = i > 100 && i < 140 ? 1u : 0u;
    f.down = i == 101 ? 1u : 0u;
    f.up = i == 140 ? 1u : 0u;
    // The axes are rounded to whole steps before they are stored, which is why they can be
    // compared exactly later. The first keeps moving, while the second changes once, after frame
    // 60.
    f.axes = {quantiseAxis(std::sin(static_cast<float>(i) * 0.05f)), quantiseAxis(i > 60 ? 1.0f : 0.0f)};
    f.pointerHeld = i > 300 && i < 310;
    f.pointerDown = i == 301;
    f.pointerX = static_cast<float>(i) * 0.5f;
    f.pointerY = 77.25f;
    if (i == 3) f.clicks = {0};
    // The same click twice in one frame must come back as two entries, not merged into one.
    if (i == 70) f.clicks = {1, 1};
    run.frames.push_back(f);
  }
  for (int i = 0; i < 100; ++i)
    run.poses.push_back({{static_cast<float>(i) * 1.5f, 0.33f, -static_cast<float>(i) * 0.25f},
                         Quat::euler(0, static_cast<float>(i) * 3, 0)});
  return run;
}

std::string unpack(const std::string& file) {
  std::uint32_t length = 0;
  // Bytes 6 to 9 hold the unpacked length, lowest byte first: 0x2C 0x01 0x00 0x00 is 300. The
  // checksum follows in bytes 10 to 13, and the zlib data starts at 14.
  for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(static_cast<unsigned char>(file[6 + i])) << (8 * i);
  std::string body(length, '\0');
  uLongf size = static_cast<uLongf>(body.size());
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(body.data()), &size, reinterpret_cast<const Bytef*>(file.data() + 14),
                       static_cast<uLong>(file.size() - 14)),
            Z_OK);
  return body;
}

TEST(RunFile, EveryFieldComesBackAsWritten) {
  const RunRecord run = sampleRun();
  const std::string bytes = encodeRun(run);
  auto decoded = decodeRun(bytes);
  ASSERT_TRUE(decoded.run) << decoded.error;
  const RunRecord& back = *decoded.run;
  EXPECT_EQ(back.header.mode, "Cofee");
  EXPECT_EQ(back.header.level, 7);
  EXPECT_EQ(back.header.vehicle, 2);
  EXPECT_EQ(back.header.seed, 0xdeadbeefu);
  EXPECT_EQ(back.header.buildId, "test-build");
  EXPECT_EQ(back.header.clock.time, 12.345678901);
  EXPECT_EQ(back.header.clock.fixedAccumulator, 0.0123);
  EXPECT_EQ(back.header.clock.frameCount, 812);
  EXPECT_EQ(back.header.settings, run.header.settings);
  EXPECT_EQ(back.header.result, run.header.result);
  EXPECT_EQ(back.header.deliveries, run.header.deliveries);
  EXPECT_EQ(back.keys, run.keys);
  EXPECT_EQ(back.axes, run.axes);
  EXPECT_EQ(back.clickPaths, run.clickPaths);
  ASSERT_EQ(back.frames.size(), run.frames.size());
  for (std::size_t i = 0; i < run.frames.size(); ++i) {
    const RunFrame &a = run.frames[i], &b = back.frames[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.held, b.held);
    EXPECT_EQ(a.down, b.down);
    EXPECT_EQ(a.up, b.up);
    EXPECT_EQ(a.axes, b.axes);
    EXPECT_EQ(a.pointerDown, b.pointerDown);
    EXPECT_EQ(a.pointerHeld, b.pointerHeld);
    EXPECT_EQ(a.pointerX, b.pointerX);
    EXPECT_EQ(a.pointerY, b.pointerY);
    EXPECT_EQ(a.clicks, b.clicks);
  }
  ASSERT_EQ(back.poses.size(), run.poses.size());
  for (std::size_t i = 0; i < run.poses.size(); ++i) {
    // Poses need only come back close, unlike the frames above, which have to match exactly for
    // the same input to be played again.
    EXPECT_NEAR(back.poses[i].position.x, run.poses[i].position.x, 0.001f);
    EXPECT_NEAR(back.poses[i].position.z, run.poses[i].position.z, 0.001f);
    EXPECT_NEAR(back.poses[i].rotation.y, run.poses[i].rotation.y, 0.0001f);
  }
}

TEST(RunFile, RefusesWhatIsNotAWholeRunOfOurs) {
  const std::string good = encodeRun(sampleRun());
  const std::string body = unpack(good);
  struct Case {
    const char* name;
    std::function<std::string()> bytes;
    const char* why;
  };
  // Byte 4 is the format, byte 9 the top of the length and byte 10 the start of the checksum.
  // Setting byte 9 to 0x7f states a length of over two billion, which must be refused by its bound
  // and not by trying to unpack it.
  const Case cases[] = {
      {"empty", [] { return std::string(); }, "not a recorded run"},
      {"another kind of file", [&] { return "PNG!" + good.substr(4); }, "not a recorded run"},
      {"another format", [&] { std::string b = good; b[4] = 9; return b; }, "format 9"},
      {"a checksum that does not match", [&] { std::string b = good; b[10] ^= 1; return b; }, "checksum"},
      {"packed contents cut short", [&] { return good.substr(0, good.size() - 6); }, "do not unpack"},
      {"bytes after the packed contents", [&] { return good + "x"; }, "do not unpack"},
      {"a stated length past its bound", [&] { std::string b = good; b[9] = 0x7f; return b; }, "bound"},
      {"larger than a megabyte", [&] { return good + std::string(kMaxRunFileBytes, '\0'); }, "larger than"},
      {"contents cut short", [&] { return packRunContents(body.substr(0, body.size() - 1)); }, "end early"},
      {"bytes after the contents", [&] { return packRunContents(body + "z"); }, "after the end"},
      {"an unknown frame kind",
       [] {
         // One frame that changes nothing, then no poses: the contents end in 1, its kind, 0.
         RunRecord one;
         one.frames.resize(1);
         std::string b = unpack(encodeRun(one));
         // With no poses the last byte is their count, 0, and the one before it is the frame's
         // kind.
         b[b.size() - 2] = static_cast<char>(0x80);
         return packRunContents(b);
       },
       "unknown kind"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = decodeRun(c.bytes());
    EXPECT_FALSE(decoded.run);
    // The reason is checked too, so a case can't pass by tripping over a different check than the
    // one it is meant for.
    EXPECT_NE(decoded.error.find(c.why), std::string::npos) << decoded.error;
  }
}

TEST(RunResult, BetterIsMoreStarsThenMoreTimeLeftThenAShorterRide) {
  const RunResult base{2, 30, 600, 50};
  // Each row wins on one value and is no better on the ones that count after it: three stars win
  // here with 1 left and a longer ride.
  EXPECT_TRUE((RunResult{3, 1, 1000, 90}).betterThan(base));
  EXPECT_TRUE((RunResult{2, 31, 600, 90}).betterThan(base));
  EXPECT_TRUE((RunResult{2, 30, 600, 49}).betterThan(base));
  // An equal run is not better, so a tie leaves the kept run in place.
  EXPECT_FALSE(base.betterThan(base));
  EXPECT_FALSE((RunResult{1, 80, 400, 10}).betterThan(base));
}

TEST(RunFile, AxesAreWholeStepsAndAlwaysFinite) {
  // One step is 1/4096, so -0.5 is -2048. NaN becomes 0, which keeps it out of the stored frames.
  EXPECT_EQ(quantiseAxis(1.0f), 4096);
  EXPECT_EQ(quantiseAxis(-0.5f), -2048);
  EXPECT_EQ(quantiseAxis(std::nanf("")), 0);
  // A value already on a step must stay there when rounded again, or axes would drift each time a
  // run is stored and read.
  EXPECT_EQ(axisValue(quantiseAxis(0.3f)), axisValue(quantiseAxis(axisValue(quantiseAxis(0.3f)))));
}

}  // namespace
}  // namespace ct::replay
