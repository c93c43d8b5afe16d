/*
 * Turns a LevelData into one string of binary records. encodeLevelData copies a prologue that is
 * built once, adds the four member values, then the arrays those values refer to, then an end
 * byte. The values carry no names, so their order has to match the member table the prologue
 * writes. Numbers go out low byte first on any host.
 */
#include <bit>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "game/progress/ProgressCodec.h"
#include "game/progress/ProgressFormat.h"

namespace ct {
namespace {

namespace pf = progress_format;

// An array member and the head of its array carry the same id, 3 or 4, which is what ties them
// together.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kStarsId = 3;
constexpr std::int32_t kLevelsId = 4;
constexpr std::int32_t kHeaderId = -1;

void putByte(std::string& out, std::uint8_t value) { out.push_back(static_cast<char>(value)); }

void putInt32(std::string& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  // Shifting the unsigned copy fixes the byte order: 258 becomes 02 01 00 00 and -1 becomes FF FF
  // FF FF.
  const char bytes[4] = {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
                         static_cast<char>(bits >> 24)};
  out.append(bytes, 4);
}

std::int32_t checkedLength(std::size_t size) {
  // A larger size would not survive the cast, so encoding stops with an exception instead of
  // writing a wrong length.
  if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::length_error("progress array longer than an int32 length");
  return static_cast<std::int32_t>(size);
}

void putString(std::string& out, std::string_view text) {
  auto length = static_cast<std::uint32_t>(checkedLength(text.size()));
  // Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes AC 02.
  // Testing at the end lets empty text still write its single 0 byte.
  do {
    std::uint8_t low = length & 0x7F;
    length >>= 7;
    putByte(out, length != 0 ? low | 0x80 : low);
  } while (length != 0);
  out.append(text);
}

void putArrayMember(std::string& out, bool present, std::int32_t id) {
  if (present) {
    putByte(out, pf::kMemberReference);
    putInt32(out, id);
  } else {
    putByte(out, pf::kObjectNull);
  }
}

void putArrayHead(std::string& out, std::int32_t id, std::size_t length, pf::PrimitiveType type) {
  putByte(out, pf::kArraySinglePrimitive);
  putInt32(out, id);
  putInt32(out, checkedLength(length));
  putByte(out, type);
}

// Header, library and class record up to the member values: the same in every file.
const std::string& prologue() {
  static const std::string bytes = [] {
    std::string out;
    putByte(out, pf::kSerializationHeader);
    putInt32(out, kRootId);
    putInt32(out, kHeaderId);
    putInt32(out, pf::kHeaderMajorVersion);
    putInt32(out, pf::kHeaderMinorVersion);

    putByte(out, pf::kBinaryLibrary);
    putInt32(out, kLibraryId);
    putString(out, kProgressLibraryName);

    putByte(out, pf::kClassWithMembersAndTypes);
    putInt32(out, kRootId);
    putString(out, pf::kClassName);
    putInt32(out, pf::kFieldCount);
    for (const auto& member : pf::kMembers) putString(out, member.name);
    for (const auto& member : pf::kMembers) putByte(out, member.binaryType);
    for (const auto& member : pf::kMembers) putByte(out, member.primitiveType);
    putInt32(out, kLibraryId);
    return out;
  }();
  return bytes;
}

}  // namespace

std::string encodeLevelData(const LevelData& data) {
  const auto& stars = data.getStars();
  const auto& levels = data.getLevels();
  std::string out;
  out.reserve(prologue().size() + 32 + (stars ? stars->size() * 4 : 0) + (levels ? levels->size() : 0));
  out += prologue();

  // A missing array leaves a null byte here and no record below; an empty one gets a reference and
  // a head with length 0.
  putArrayMember(out, stars.has_value(), kStarsId);
  putInt32(out, data.getHighScore());
  putArrayMember(out, levels.has_value(), kLevelsId);
  putByte(out, data.getIsGameStartedFirstTime() ? 1 : 0);

  if (stars) {
    putArrayHead(out, kStarsId, stars->size(), pf::kInt32);
    // Little-endian memory already has the layout putInt32 writes, so the numbers are copied as
    // one block.
    if constexpr (std::endian::native == std::endian::little) {
      out.append(reinterpret_cast<const char*>(stars->data()), stars->size() * 4);
    } else {
      for (std::int32_t count : *stars) putInt32(out, count);
    }
  }
  if (levels) {
    // LevelData keeps every flag at 0 or 1, so the bytes go out as they are.
    putArrayHead(out, kLevelsId, levels->size(), pf::kBoolean);
    out.append(reinterpret_cast<const char*>(levels->data()), levels->size());
  }

  putByte(out, pf::kMessageEnd);
  return out;
}

}  // namespace ct
