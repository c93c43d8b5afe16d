/*
 * Builds a byte string record by record through chained calls, where each call appends to the one
 * public string and returns the builder. The record methods are put together from a few
 * primitives: a single byte, a little-endian 32-bit integer and length-prefixed text. Nothing here
 * checks the order of records or whether ids match, so the caller puts the header first and the
 * end record last, and can also build a broken graph on purpose.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ct::test {

// Writes [MS-NRBF] records by hand, so tests can build graphs the game's writer never makes.
class ProgressGraph {
 public:
  ProgressGraph& u8(int value) {
    bytes.push_back(static_cast<char>(value));
    return *this;
  }
  ProgressGraph& i32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) u8(static_cast<int>((bits >> shift) & 0xFF));
    return *this;
  }
  // The length goes first, seven bits a byte with the lowest first, and the high bit says that
  // more follow: 300 becomes 0xAC 0x02. An empty text still writes one zero byte.
  ProgressGraph& text(std::string_view value) {
    auto length = static_cast<std::uint32_t>(value.size());
    do {
      const int low = static_cast<int>(length & 0x7F);
      length >>= 7;
      u8(length != 0 ? low | 0x80 : low);
    } while (length != 0);
    bytes.append(value);
    return *this;
  }
  ProgressGraph& raw(std::string_view value) {
    bytes.append(value);
    return *this;
  }

  ProgressGraph& header(std::int32_t root, std::int32_t headerId = -1) { return u8(0).i32(root).i32(headerId).i32(1).i32(0); }
  ProgressGraph& library(std::int32_t id, std::string_view name = "Some.Library") { return u8(12).i32(id).text(name); }

  // The class record up to its member values, members in the declared order.
  ProgressGraph& levelData(std::int32_t id, std::int32_t libraryId) {
    u8(5).i32(id).text("LevelData").i32(4);
    text("Stars").text("highScore").text("Levels").text("IsGameStartedFirstTime");
    // Four bytes say which members are arrays (7) and which single values (0), then four give the
    // element types, with the same 8 and 1 that ints() and bools() write. The caller appends the
    // four values next, a ref or null for each array.
    u8(7).u8(0).u8(7).u8(0);
    u8(8).u8(8).u8(1).u8(1);
    return i32(libraryId);
  }
  ProgressGraph& ref(std::int32_t id) { return u8(9).i32(id); }
  ProgressGraph& null() { return u8(10); }

  ProgressGraph& ints(std::int32_t id, const std::vector<std::int32_t>& values) {
    u8(15).i32(id).i32(static_cast<std::int32_t>(values.size())).u8(8);
    for (auto value : values) i32(value);
    return *this;
  }
  ProgressGraph& bools(std::int32_t id, const std::vector<int>& values) {
    u8(15).i32(id).i32(static_cast<std::int32_t>(values.size())).u8(1);
    for (auto value : values) u8(value);
    return *this;
  }
  ProgressGraph& end() { return u8(11); }

  std::string bytes;
};

}  // namespace ct::test
