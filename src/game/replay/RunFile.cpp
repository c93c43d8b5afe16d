/*
 * Turns a `RunRecord` into a compact checked file and back. `encodeRun` writes the header, the
 * tables, the frames and the poses through `Writer`, and `packRunContents` compresses them behind
 * a preamble; `decodeRun` checks the preamble, length and checksum before `Reader` parses the same
 * fields in the same order. Frames and poses are stored relative to the previous one, so both
 * sides must start from the same zero state and update it alike. Any change of layout therefore
 * has to be made in both halves. Writing past a bound throws `std::length_error`, while malformed
 * input becomes the error text of the result.
 */
#include "game/replay/RunFile.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace ct::replay {
namespace {

constexpr char kMagic[4] = {'C', 'T', 'R', 'N'};
// Magic, format, unpacked length and checksum: 14 bytes, none of them compressed.
constexpr std::size_t kPreamble = 4 + 2 + 4 + 4;
constexpr std::size_t kMaxSettings = 64, kMaxDeliveries = 1000, kMaxClicksPerFrame = 64;
constexpr float kMillimetres = 1000, kRotationSteps = 32767;

// One byte opens each frame and tells which groups follow, in the order of these bits. `kAllBits`
// is their sum, and the reader refuses anything outside it, so a new bit must be added there too.
enum FrameBits : std::uint8_t {
  kSeconds = 1, kHeld = 2, kDownUp = 4, kAxes = 8, kPointer = 16, kClicks = 32, kAllBits = 63
};

class Writer {
 public:
  std::string bytes;
  void u8(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
  // Lowest byte first whatever the processor's own order: 0x0102 in two bytes is written as 02 01.
  void fixed(std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void f32(float v) { fixed(std::bit_cast<std::uint32_t>(v), 4); }
  void f64(double v) { fixed(std::bit_cast<std::uint64_t>(v), 8); }
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
  void varint(std::uint64_t v) {
    while (v >= 0x80) {
      u8(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    u8(static_cast<std::uint8_t>(v));
  }
  // Interleaves the signs so that small negative numbers stay short: 0, -1, 1, -2 become 0, 1, 2,
  // 3. Without it -1 would take ten bytes.
  void zigzag(std::int64_t v) { varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
  void text(const std::string& s) {
    if (s.size() > kMaxText) throw std::length_error("run file text too long");
    varint(s.size());
    bytes += s;
  }
  void texts(const std::vector<std::string>& list, std::size_t most) {
    if (list.size() > most) throw std::length_error("run file table too long");
    varint(list.size());
    for (const auto& s : list) text(s);
  }
};

// A type of its own, so that `decodeRun` turns only malformed contents into a refusal and lets
// other exceptions through.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads what `Writer` writes, checking the remaining length before each access. It keeps a view,
// so the bytes must outlive it.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : in_(bytes) {}
  std::uint8_t u8() {
    need(1);
    return static_cast<std::uint8_t>(in_[at_++]);
  }
  std::uint64_t fixed(int size) {
    need(static_cast<std::size_t>(size));
    std::uint64_t v = 0;
    // The inner cast to an unsigned byte matters: where `char` is signed, a byte above 0x7f would
    // otherwise fill the higher bits with ones.
    for (int i = 0; i < size; ++i) v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in_[at_++])) << (8 * i);
    return v;
  }
  float f32() {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(fixed(4)));
    if (!std::isfinite(v)) throw Refused("a number that is not finite");
    return v;
  }
  double f64() {
    const double v = std::bit_cast<double>(fixed(8));
    if (!std::isfinite(v)) throw Refused("a number that is not finite");
    return v;
  }
  std::uint64_t varint() {
    std::uint64_t v = 0;
    // Shifts 0 to 63 allow ten bytes, enough for 64 bits; a tenth byte that still announces
    // another is refused.
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = u8();
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    throw Refused("a number too long");
  }
  // Checked before the caller sizes a container by it, so a short file cannot ask for a huge
  // allocation.
  std::uint64_t count(std::uint64_t most) {
    const std::uint64_t n = varint();
    // Every entry takes at least one byte, so a count past what is left is a lie.
    if (n > most || n > left()) throw Refused("a count out of bounds");
    return n;
  }
  std::int64_t zigzag() {
    const std::uint64_t v = varint();
    // Undoes the interleaving: 3 gives 1 ^ -1, which is -2.
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }
  std::int32_t int32() {
    const std::int64_t v = zigzag();
    if (v < INT32_MIN || v > INT32_MAX) throw Refused("a number out of bounds");
    return static_cast<std::int32_t>(v);
  }
  std::string text() {
    const std::uint64_t n = count(kMaxText);
    need(n);
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }
  std::vector<std::string> texts(std::size_t most) {
    std::vector<std::string> list(count(most));
    for (auto& s : list) s = text();
    return list;
  }
  std::size_t left() const { return in_.size() - at_; }

 private:
  void need(std::size_t n) const {
    // Compared with what is left, not as `at_ + n`, which could wrap round for a huge `n`.
    if (n > left()) throw Refused("the contents end early");
  }
  std::string_view in_;
  std::size_t at_ = 0;
};

// The order here must match `readHeader` field by field, as nothing in the contents names a field.
// The format is not among them; it stands in the preamble.
void writeHeader(Writer& w, const RunHeader& h) {
  w.text(h.gameVersion);
  w.text(h.buildId);
  w.text(h.mode);
  w.zigzag(h.level);
  w.zigzag(h.vehicle);
  w.fixed(h.seed, 4);
  const RunClock& c = h.clock;
  for (float f : {c.timeScale, c.deltaTime, c.unscaledDeltaTime, c.fixedDeltaTime, c.maximumDeltaTime}) w.f32(f);
  for (double d : {c.time, c.unscaledTime, c.fixedAccumulator}) w.f64(d);
  w.zigzag(c.frameCount);
  if (h.settings.size() > kMaxSettings) throw std::length_error("run file settings too many");
  w.varint(h.settings.size());
  for (const auto& [key, value] : h.settings) {
    w.text(key);
    w.text(value);
  }
  w.zigzag(h.result.stars);
  w.f32(h.result.timeLeft);
  w.zigzag(h.result.coins);
  w.f32(h.result.seconds);
  if (h.deliveries.size() > kMaxDeliveries) throw std::length_error("run file deliveries too many");
  w.varint(h.deliveries.size());
  for (float t : h.deliveries) w.f32(t);
}

RunHeader readHeader(Reader& r) {
  RunHeader h;
  h.gameVersion = r.text();
  h.buildId = r.text();
  h.mode = r.text();
  h.level = r.int32();
  h.vehicle = r.int32();
  h.seed = static_cast<std::uint32_t>(r.fixed(4));
  RunClock& c = h.clock;
  for (float* f : {&c.timeScale, &c.deltaTime, &c.unscaledDeltaTime, &c.fixedDeltaTime, &c.maximumDeltaTime}) *f = r.f32();
  for (double* d : {&c.time, &c.unscaledTime, &c.fixedAccumulator}) *d = r.f64();
  c.frameCount = r.zigzag();
  h.settings.resize(r.count(kMaxSettings));
  for (auto& [key, value] : h.settings) {
    key = r.text();
    value = r.text();
  }
  h.result.stars = r.int32();
  h.result.timeLeft = r.f32();
  h.result.coins = r.int32();
  h.result.seconds = r.f32();
  h.deliveries.resize(r.count(kMaxDeliveries));
  for (float& t : h.deliveries) t = r.f32();
  return h;
}

// Coordinates are compared by their bits, so 0 and -0 count as different and the decoded value is
// exactly the recorded one.
bool samePointer(const RunFrame& a, const RunFrame& b) {
  return a.pointerDown == b.pointerDown && a.pointerHeld == b.pointerHeld && a.pointerUp == b.pointerUp &&
         std::bit_cast<std::uint32_t>(a.pointerX) == std::bit_cast<std::uint32_t>(b.pointerX) &&
         std::bit_cast<std::uint32_t>(a.pointerY) == std::bit_cast<std::uint32_t>(b.pointerY);
}

// Writes for each frame only the groups that differ from the frame before, so an unchanged frame
// costs one byte. The groups themselves hold full values, not differences.
void writeFrames(Writer& w, const RunRecord& run) {
  w.varint(run.frames.size());
  RunFrame last;
  // The blank frame needs one zero per axis, as the loop compares axis by axis; `readFrames`
  // starts from the same blank.
  last.axes.assign(run.axes.size(), 0);
  for (const RunFrame& f : run.frames) {
    if (f.axes.size() != run.axes.size()) throw std::length_error("run frame axes do not match the table");
    if (f.clicks.size() > kMaxClicksPerFrame) throw std::length_error("run frame clicks too many");
    // One bit per axis. `encodeRun` has already limited the axes to `kMaxAxes`, which keeps the
    // shift within 64 bits.
    std::uint64_t axisMask = 0;
    for (std::size_t i = 0; i < f.axes.size(); ++i)
      if (f.axes[i] != last.axes[i]) axisMask |= 1ull << i;
    std::uint8_t bits = 0;
    if (std::bit_cast<std::uint32_t>(f.seconds) != std::bit_cast<std::uint32_t>(last.seconds)) bits |= kSeconds;
    if (f.held != last.held) bits |= kHeld;
    // Presses and releases are events of a single frame, so they are tested against zero and not
    // against the previous frame.
    if (f.down || f.up) bits |= kDownUp;
    if (axisMask) bits |= kAxes;
    if (!samePointer(f, last)) bits |= kPointer;
    if (!f.clicks.empty()) bits |= kClicks;
    w.u8(bits);
    if (bits & kSeconds) w.f32(f.seconds);
    if (bits & kHeld) w.varint(f.held);
    if (bits & kDownUp) {
      w.varint(f.down);
      w.varint(f.up);
    }
    if (bits & kAxes) {
      w.varint(axisMask);
      for (std::size_t i = 0; i < f.axes.size(); ++i)
        if (axisMask & (1ull << i)) w.zigzag(f.axes[i]);
    }
    if (bits & kPointer) {
      w.u8(static_cast<std::uint8_t>(f.pointerDown | f.pointerHeld << 1 | f.pointerUp << 2));
      w.f32(f.pointerX);
      w.f32(f.pointerY);
    }
    if (bits & kClicks) {
      w.varint(f.clicks.size());
      for (auto c : f.clicks) {
        // The reader refuses such an index, so writing it would make a file that cannot be loaded.
        if (c >= run.clickPaths.size()) throw std::length_error("run frame click out of the table");
        w.varint(c);
      }
    }
    last = f;
  }
}

void readFrames(Reader& r, RunRecord& run) {
  const std::uint64_t n = r.count(kMaxFrames);
  run.frames.reserve(n);
  // Three keys give the mask 7. The full table has its own case, and the mask is 64 bits wide so
  // that bits above 32 are caught before `keys` narrows the value.
  const std::uint64_t keyBits = run.keys.size() >= 32 ? 0xffffffffu : (1ull << run.keys.size()) - 1;
  const std::uint64_t axisBits = (1ull << run.axes.size()) - 1;
  auto keys = [&] {
    const std::uint64_t v = r.varint();
    if (v & ~keyBits) throw Refused("a key outside the table");
    return static_cast<std::uint32_t>(v);
  };
  RunFrame last;
  last.axes.assign(run.axes.size(), 0);
  for (std::uint64_t i = 0; i < n; ++i) {
    // Groups that are absent keep the previous frame's values.
    RunFrame f = last;
    // Events must not carry over, or one press or click would repeat in each following frame.
    f.down = f.up = 0;
    f.clicks.clear();
    const std::uint8_t bits = r.u8();
    if (bits & ~kAllBits) throw Refused("a frame of an unknown kind");
    if (bits & kSeconds) {
      f.seconds = r.f32();
      if (f.seconds < 0) throw Refused("a frame of negative length");
    }
    if (bits & kHeld) f.held = keys();
    if (bits & kDownUp) {
      f.down = keys();
      f.up = keys();
    }
    if (bits & kAxes) {
      const std::uint64_t mask = r.varint();
      // `writeFrames` sets `kAxes` only when some axis changed, so an empty mask is malformed as
      // well.
      if (!mask || (mask & ~axisBits)) throw Refused("an axis outside the table");
      for (std::size_t a = 0; a < f.axes.size(); ++a)
        if (mask & (1ull << a)) f.axes[a] = r.int32();
    }
    if (bits & kPointer) {
      const std::uint8_t p = r.u8();
      // The three low bits are down, held and up, as packed in `writeFrames`.
      if (p & ~7u) throw Refused("a pointer state of an unknown kind");
      f.pointerDown = p & 1;
      f.pointerHeld = p & 2;
      f.pointerUp = p & 4;
      f.pointerX = r.f32();
      f.pointerY = r.f32();
    }
    if (bits & kClicks) {
      f.clicks.resize(r.count(kMaxClicksPerFrame));
      for (auto& c : f.clicks) {
        const std::uint64_t index = r.varint();
        if (index >= run.clickPaths.size()) throw Refused("a click outside the table");
        c = static_cast<std::uint16_t>(index);
      }
    }
    // Copied before the move: the other way round the stored frame would lose its axes and clicks.
    run.frames.push_back(f);
    last = std::move(f);
  }
}

// Rounds to the nearest whole step, halves away from zero; the product is taken in double. 1.25 m
// at 1000 steps gives 1250.
std::int64_t steps(float value, float scale) { return std::llround(static_cast<double>(value) * scale); }

// Stores each component as the difference of rounded steps, so rounding errors do not add up along
// the ride. An x of 1.25 m followed by 1.5 m is written as 1250, then 250.
void writePoses(Writer& w, const std::vector<PoseSample>& poses) {
  w.varint(poses.size());
  std::int64_t last[7] = {};
  for (const PoseSample& p : poses) {
    const std::int64_t now[7] = {steps(p.position.x, kMillimetres), steps(p.position.y, kMillimetres),
                                 steps(p.position.z, kMillimetres), steps(p.rotation.x, kRotationSteps),
                                 steps(p.rotation.y, kRotationSteps), steps(p.rotation.z, kRotationSteps),
                                 steps(p.rotation.w, kRotationSteps)};
    for (int i = 0; i < 7; ++i) {
      w.zigzag(now[i] - last[i]);
      last[i] = now[i];
    }
  }
}

void readPoses(Reader& r, std::vector<PoseSample>& poses) {
  poses.resize(r.count(kMaxPoses));
  constexpr std::int64_t kFarthest = 1'000'000'000;  // a million metres
  std::int64_t at[7] = {};
  for (PoseSample& p : poses) {
    float v[7];
    for (int i = 0; i < 7; ++i) {
      const std::int64_t d = r.zigzag();
      // The difference is checked before it is added: with both terms within the bound the sum
      // cannot overflow, and the sum is then checked itself.
      if (d > kFarthest || d < -kFarthest) throw Refused("a pose out of bounds");
      at[i] += d;
      if (at[i] > kFarthest || at[i] < -kFarthest) throw Refused("a pose out of bounds");
      // The first three components are positions, the other four the rotation, in the order of
      // `writePoses`.
      v[i] = static_cast<float>(at[i]) / (i < 3 ? kMillimetres : kRotationSteps);
    }
    p.position = {v[0], v[1], v[2]};
    p.rotation = {v[3], v[4], v[5], v[6]};
  }
}

}  // namespace

// Equal results are not better than each other. With the same stars, 36.0 s left beats 35.5 s
// whatever the ride's length; coins do not count.
bool RunResult::betterThan(const RunResult& other) const {
  if (stars != other.stars) return stars > other.stars;
  if (timeLeft != other.timeLeft) return timeLeft > other.timeLeft;
  return seconds < other.seconds;
}

std::int32_t quantiseAxis(float value) {
  // NaN and infinity become 0, as rounding them to an integer has no defined result.
  if (!std::isfinite(value)) return 0;
  const double limit = 1 << 24;
  // 0.5 becomes 2048 steps. The clamp comes before rounding, so the result fits 32 bits, and up to
  // 2^24 a float holds each whole step exactly, which lets `axisValue` turn it back without loss.
  return static_cast<std::int32_t>(std::llround(std::clamp<double>(value * kAxisSteps, -limit, limit)));
}

std::string encodeRun(const RunRecord& run) {
  // Checked before anything is written, since `writeFrames` relies on the axis limit and the
  // decoder applies the same bounds.
  if (run.keys.size() > kMaxKeys || run.axes.size() > kMaxAxes || run.clickPaths.size() > kMaxClickPaths ||
      run.frames.size() > kMaxFrames || run.poses.size() > kMaxPoses)
    throw std::length_error("run file tables too long");
  Writer body;
  writeHeader(body, run.header);
  body.texts(run.keys, kMaxKeys);
  body.texts(run.axes, kMaxAxes);
  body.texts(run.clickPaths, kMaxClickPaths);
  writeFrames(body, run);
  writePoses(body, run.poses);
  // `decodeRun` refuses contents past this bound, so such a run must fail here and not when it is
  // loaded.
  if (body.bytes.size() > kMaxRunPayloadBytes) throw std::length_error("run file contents too large");

  std::string file = packRunContents(body.bytes);
  if (file.size() > kMaxRunFileBytes) throw std::length_error("run file too large");
  return file;
}

// Adds the preamble and compresses, but checks neither the contents nor the file bounds;
// `encodeRun` does that around the call.
std::string packRunContents(std::string_view contents) {
  // The worst-case size goes in, and `compress2` replaces it with the size used, to which the
  // buffer is then cut.
  uLongf packedSize = compressBound(static_cast<uLong>(contents.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(contents.data()),
                static_cast<uLong>(contents.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("run file could not be packed");
  packed.resize(packedSize);
  Writer file;
  file.bytes.append(kMagic, 4);
  file.fixed(kRunFormat, 2);
  file.fixed(contents.size(), 4);
  // Taken over the unpacked contents, so the reader can check it only after unpacking.
  file.fixed(crc32(0, reinterpret_cast<const Bytef*>(contents.data()), static_cast<uInt>(contents.size())), 4);
  file.bytes += packed;
  return file.bytes;
}

// Goes from cheap checks to costly ones: size, magic, format and stated length come before
// unpacking, and the checksum before parsing.
RunDecodeResult decodeRun(std::string_view bytes) {
  auto refuse = [](std::string why) { return RunDecodeResult{std::nullopt, std::move(why)}; };
  if (bytes.size() > kMaxRunFileBytes) return refuse("larger than " + std::to_string(kMaxRunFileBytes) + " bytes");
  if (bytes.size() < kPreamble || std::memcmp(bytes.data(), kMagic, 4) != 0) return refuse("not a recorded run");
  Reader pre(bytes.substr(4, kPreamble - 4));
  const auto format = static_cast<std::uint16_t>(pre.fixed(2));
  if (format != kRunFormat) return refuse("format " + std::to_string(format) + ", this game reads " + std::to_string(kRunFormat));
  const auto size = static_cast<std::size_t>(pre.fixed(4));
  const auto sum = static_cast<std::uint32_t>(pre.fixed(4));
  // Must come before `body` is allocated, because the length is only what the file claims.
  if (size > kMaxRunPayloadBytes) return refuse("contents claim more than their bound");
  std::string body(size, '\0');
  uLongf unpacked = static_cast<uLongf>(size);
  const std::string_view packed = bytes.substr(kPreamble);
  // `uncompress2` sets this to the bytes it consumed; comparing it below refuses anything appended
  // after the packed data.
  uLong used = static_cast<uLong>(packed.size());
  if (uncompress2(reinterpret_cast<Bytef*>(body.data()), &unpacked, reinterpret_cast<const Bytef*>(packed.data()), &used) !=
          Z_OK ||
      unpacked != size || used != packed.size())
    return refuse("contents that do not unpack to their stated length");
  if (crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())) != sum)
    return refuse("a checksum that does not match");
  try {
    Reader r(body);
    RunRecord run;
    run.header = readHeader(r);
    // Comes from the preamble, so it is set after `readHeader` has returned a header with the
    // default.
    run.header.format = format;
    run.keys = r.texts(kMaxKeys);
    run.axes = r.texts(kMaxAxes);
    run.clickPaths = r.texts(kMaxClickPaths);
    readFrames(r, run);
    readPoses(r, run.poses);
    // Leftover bytes mean that the contents do not have the expected layout, even though each
    // field could be read.
    if (r.left()) return refuse("bytes after the end of the contents");
    return {std::move(run), {}};
  } catch (const Refused& e) {
    return refuse(e.what());
  }
}

}  // namespace ct::replay
