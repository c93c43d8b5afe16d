#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace ct::progress_format {

// Error texts are only built on the way out, so reading a good file allocates nothing for them.
inline std::string join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (auto part : parts) out += part;
  return out;
}

inline std::string num(std::int64_t value) { return std::to_string(value); }

// Bounded little-endian reads over a progress file; every failed read leaves an error text
// that names the byte offset.
class ProgressCursor {
 public:
  explicit ProgressCursor(std::string_view bytes) : bytes_(bytes) {}

  std::size_t pos() const { return pos_; }
  std::size_t left() const { return bytes_.size() - pos_; }
  const char* at(std::size_t offset) const { return bytes_.data() + offset; }
  void skip(std::size_t count) { pos_ += count; }

  bool failAt(std::size_t offset, std::string_view text) {
    error_ = join({"byte ", num(static_cast<std::int64_t>(offset)), ": ", text});
    return false;
  }
  bool fail(std::string_view text) { return failAt(pos_, text); }
  // For faults of the graph as a whole, found after the last record.
  bool failGraph(std::string_view text) {
    error_ = text;
    return false;
  }
  std::string takeError() { return std::move(error_); }

  bool need(std::size_t count, std::string_view what) { return count <= left() || truncated(count, what); }

  bool readByte(std::uint8_t& out, std::string_view what) {
    if (!need(1, what)) return false;
    out = static_cast<std::uint8_t>(bytes_[pos_++]);
    return true;
  }

  bool readInt32(std::int32_t& out, std::string_view what) {
    if (!need(4, what)) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
    out = static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                    std::uint32_t{p[3]} << 24);
    pos_ += 4;
    return true;
  }

  // One byte; like the reference reader, any value but 0 is true.
  bool readBool(bool& out, std::string_view what) {
    std::uint8_t value = 0;
    if (!readByte(value, what)) return false;
    out = value != 0;
    return true;
  }

  // LengthPrefixedString: a 7-bit varint byte count of at most 5 bytes, then UTF-8.
  bool readString(std::string_view& out, std::string_view what) {
    const std::size_t start = pos_;
    std::uint64_t length = 0;
    for (int i = 0;; ++i) {
      if (i == 5) return failAt(start, join({what, " length takes more than 5 bytes"}));
      std::uint8_t part = 0;
      if (!readByte(part, what)) return false;
      length |= std::uint64_t{part & 0x7Fu} << (7 * i);
      if ((part & 0x80) == 0) break;
    }
    if (length > 0x7FFFFFFF) return failAt(start, join({what, " length exceeds the int32 range"}));
    if (length > left())
      return failAt(start, join({what, " length ", num(static_cast<std::int64_t>(length)), " exceeds the ",
                                 num(static_cast<std::int64_t>(left())), " bytes left"}));
    out = bytes_.substr(pos_, static_cast<std::size_t>(length));
    pos_ += static_cast<std::size_t>(length);
    return true;
  }

 private:
  // Kept out of line so that the reads above stay small enough to inline.
  [[gnu::cold, gnu::noinline]] bool truncated(std::size_t count, std::string_view what) {
    return fail(join({"truncated ", what, ": needs ", num(static_cast<std::int64_t>(count)), " bytes, ",
                      num(static_cast<std::int64_t>(left())), " left"}));
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace ct::progress_format
