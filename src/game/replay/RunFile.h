#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Math.h"

namespace ct::replay {

inline constexpr std::uint16_t kRunFormat = 1;
// A two-minute run is a few tens of kilobytes; a file past this is not one of ours.
inline constexpr std::size_t kMaxRunFileBytes = 1 << 20;
// The unpacked contents may not claim more than this.
inline constexpr std::size_t kMaxRunPayloadBytes = 8 << 20;
inline constexpr std::size_t kMaxKeys = 32, kMaxAxes = 16, kMaxClickPaths = 256, kMaxText = 512;
// Two hours at 60 frames a second; a longer ride is not kept.
inline constexpr std::size_t kMaxFrames = 432'000, kMaxPoses = 72'000;

// How a delivery level ended. Better: more stars, then more time left, then a shorter ride.
struct RunResult {
  int stars = 0;
  float timeLeft = 0;
  int coins = 0;
  float seconds = 0;  // the level's clock from the start of the run to the completion window
  bool operator==(const RunResult&) const = default;
  bool betterThan(const RunResult& other) const;
};

// The clocks the run started from (see Engine::ClockState).
struct RunClock {
  float timeScale = 1, deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3;
  double time = 0, unscaledTime = 0, fixedAccumulator = 0;
  std::int64_t frameCount = 0;
};

struct RunHeader {
  std::uint16_t format = kRunFormat;
  std::string gameVersion, buildId;
  std::string mode;
  int level = 0, vehicle = 0;
  std::uint32_t seed = 0;
  RunClock clock;
  // Saved keys the level reads, as they were when the run began.
  std::vector<std::pair<std::string, std::string>> settings;
  RunResult result;
  // The level's clock at each delivery handed over.
  std::vector<float> deliveries;
};

// One frame's input. Axes are whole steps of 1/kAxisSteps (the recorder rounds the live input
// too, so the run and its replay read the same values); keys are bits over RunRecord::keys.
inline constexpr float kAxisSteps = 4096;
struct RunFrame {
  float seconds = 0;
  std::uint32_t held = 0, down = 0, up = 0;
  std::vector<std::int32_t> axes;  // one per RunRecord::axes
  bool pointerDown = false, pointerHeld = false, pointerUp = false;
  float pointerX = 0, pointerY = 0;
  std::vector<std::uint16_t> clicks;  // indices into RunRecord::clickPaths, clicked before the frame
};

// The vehicle every 1/kPoseRate s of the level's clock, for drawing the ghost.
inline constexpr float kPoseRate = 10;
struct PoseSample {
  Vec3 position;
  Quat rotation;
};

struct RunRecord {
  RunHeader header;
  std::vector<std::string> keys, axes, clickPaths;
  std::vector<RunFrame> frames;
  std::vector<PoseSample> poses;
};

// The game's version and the build that runs (compiler, its version, processor, build type).
std::string_view thisGameVersion();
std::string_view thisBuildId();

std::int32_t quantiseAxis(float value);
inline float axisValue(std::int32_t steps) { return static_cast<float>(steps) / kAxisSteps; }

// The file: "CTRN", the format (u16), the unpacked length and its CRC-32 (u32 each), then
// the contents packed with zlib. Throws std::length_error past the bounds above.
std::string encodeRun(const RunRecord& run);
// The file around `contents` as they stand: the preamble, their length and checksum, packed.
std::string packRunContents(std::string_view contents);

// Exactly one is set: the run, or why the bytes were refused (too large, not a run, another
// format, a checksum that does not match, contents that do not fit their bounds).
struct RunDecodeResult {
  std::optional<RunRecord> run;
  std::string error;
};
RunDecodeResult decodeRun(std::string_view bytes);

}  // namespace ct::replay
