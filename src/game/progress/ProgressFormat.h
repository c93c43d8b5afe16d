/*
 * Gives the reader the numbers and the member table it checks a file against.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// Record and type numbers of the [MS-NRBF] format that a progress file uses.
namespace ct::progress_format {

// Also lists record types that the reader refuses, so that its error text can name them.
enum Record : std::uint8_t {
  kSerializationHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembers = 2,
  kClassWithMembers = 3,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kBinaryArray = 7,
  kMemberPrimitiveTyped = 8,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleObject = 16,
  kArraySingleString = 17,
  kMethodCall = 21,
  kMethodReturn = 22,
};

enum BinaryType : std::uint8_t { kPrimitive = 0, kPrimitiveArray = 7 };
enum PrimitiveType : std::uint8_t { kBoolean = 1, kInt32 = 8 };

inline constexpr std::string_view kClassName = "LevelData";

// For an array member, primitiveType is the type of its elements.
struct Member {
  std::string_view name;
  BinaryType binaryType;
  PrimitiveType primitiveType;
};

// The fields of LevelData in declaration order, which is the order written.
enum Field : std::uint8_t { kStars, kHighScore, kLevels, kIsGameStartedFirstTime, kFieldCount };
// Indexed by Field, so the rows must keep the enum's order: kMembers[kLevels] is the third row, a
// Boolean array.
inline constexpr std::array<Member, kFieldCount> kMembers{{
    {"Stars", kPrimitiveArray, kInt32},
    {"highScore", kPrimitive, kInt32},
    {"Levels", kPrimitiveArray, kBoolean},
    {"IsGameStartedFirstTime", kPrimitive, kBoolean},
}};

// The reader refuses any other version pair.
inline constexpr std::int32_t kHeaderMajorVersion = 1;
inline constexpr std::int32_t kHeaderMinorVersion = 0;

}  // namespace ct::progress_format
