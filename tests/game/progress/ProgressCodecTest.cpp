/*
 * Pins down the binary form of a LevelData record from both sides. The encoder is compared with
 * bytes written out by hand, and round trips join it to the decoder. The decoder also gets graphs
 * chained together with ProgressGraph: unusual but valid layouts must yield the expected record,
 * while malformed ones must yield no data and an error with the right text. Most tests are tables
 * of named cases run in one loop, so a new case needs just a new row.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/progress/ProgressCodec.h"
#include "game/progress/ProgressGraph.h"

namespace ct {
namespace {

using test::ProgressGraph;

// An empty optional stands for an array stored as null, which differs from an array of length
// zero.
LevelData record(std::optional<StarArray> stars, std::int32_t highScore, std::optional<FlagArray> levels, bool first) {
  LevelData data;
  data.setStars(std::move(stars));
  data.setHighScore(highScore);
  data.setLevels(std::move(levels));
  data.setIsGameStartedFirstTime(first);
  return data;
}

// Taking ints allows values such as 0xFF in the list, which a list of char would reject as
// narrowing where char is signed.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) out.push_back(static_cast<char>(value));
  return out;
}

// The fixed start of every file the game writes: header, library 2, class record 1 up to its values.
std::string writtenPrologue() {
  // Integers are little-endian and each text has its length in front: 0x42 is the 66 characters of
  // the library name, 0x16 the 22 of the last member name. A change to any of these texts needs
  // its length byte changed too.
  return bytes({0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}) +
         bytes({0x0C, 0x02, 0x00, 0x00, 0x00, 0x42}) + "CourierTown, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null" +
         bytes({0x05, 0x01, 0x00, 0x00, 0x00, 0x09}) + "LevelData" + bytes({0x04, 0x00, 0x00, 0x00}) +
         bytes({0x05}) + "Stars" + bytes({0x09}) + "highScore" + bytes({0x06}) + "Levels" + bytes({0x16}) +
         "IsGameStartedFirstTime" + bytes({0x07, 0x00, 0x07, 0x00, 0x08, 0x08, 0x01, 0x01, 0x02, 0x00, 0x00, 0x00});
}

struct ExactCase {
  const char* name;
  LevelData data;
  std::string tail;  // member values, arrays and message end
};

// Compares whole files, so a harmless-looking change in record order or numbering fails here even
// if the decoder would still accept the result.
TEST(ProgressCodec, WritesTheExactBytesOfTheFormat) {
  // In the first case 0x09 with 3 refers to the Stars array, four zero bytes are the high score,
  // 0x09 with 4 refers to Levels and the last zero is the flag; the two arrays follow under those
  // ids, then 0x0B ends the message. A null array is a single 0x0A and gets no array record, yet
  // Levels keeps id 4 when Stars is null. An empty array is still written, with length 0.
  const std::vector<ExactCase> cases = {
      {"both arrays", record(StarArray{3, 2, 0}, 0, FlagArray{1, 1, 1, 0}, false),
       bytes({0x09, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x04, 0x00, 0x00, 0x00, 0x00,
              0x0F, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x08,
              0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
              0x0F, 0x04, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x00, 0x0B})},
      {"no arrays", record(std::nullopt, 0x01020304, std::nullopt, true),
       bytes({0x0A, 0x04, 0x03, 0x02, 0x01, 0x0A, 0x01, 0x0B})},
      {"only levels keeps id 4", record(std::nullopt, -2, FlagArray{0, 1}, false),
       bytes({0x0A, 0xFE, 0xFF, 0xFF, 0xFF, 0x09, 0x04, 0x00, 0x00, 0x00, 0x00,
              0x0F, 0x04, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x0B})},
      {"empty stars", record(StarArray{}, 0, std::nullopt, false),
       bytes({0x09, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00,
              0x0F, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x0B})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodeLevelData(c.data), writtenPrologue() + c.tail);
  }
}

TEST(ProgressCodec, RoundTripsEveryShapeOfRecord) {
  StarArray manyStars(25);
  FlagArray manyLevels(25, 0);
  for (std::size_t i = 0; i < 25; ++i) {
    // Stars cycle through 0, 1, 2, 3 and the first nine levels are open, so a shifted or swapped
    // element shows up in the comparison.
    manyStars[i] = static_cast<std::int32_t>(i % 4);
    manyLevels[i] = i < 9 ? 1 : 0;
  }
  // The long arrays have more than 65535 elements, so their lengths need a third byte, and the
  // extreme numbers exercise the sign bit of stored integers.
  const std::vector<std::pair<const char*, LevelData>> cases = {
      {"new group of 25", record(StarArray(25, 0), 0, [] { FlagArray f(25, 0); f[0] = 1; return f; }(), false)},
      {"25 levels played", record(manyStars, 0, manyLevels, false)},
      {"after reset", record(manyStars, 0, manyLevels, true)},
      {"empty arrays", record(StarArray{}, 0, FlagArray{}, false)},
      {"absent arrays", record(std::nullopt, 0, std::nullopt, false)},
      {"absent stars", record(std::nullopt, 5, FlagArray{1}, true)},
      {"absent levels", record(StarArray{1}, -5, std::nullopt, false)},
      {"extreme numbers", record(StarArray{INT_MIN, INT_MAX, -1}, INT_MIN, FlagArray{0, 0}, false)},
      {"long arrays", record(StarArray(100000, 3), INT_MAX, FlagArray(70000, 1), true)},
  };
  for (const auto& [name, data] : cases) {
    SCOPED_TRACE(name);
    const auto decoded = decodeLevelData(encodeLevelData(data));
    ASSERT_TRUE(decoded.data.has_value()) << decoded.error;
    EXPECT_TRUE(decoded.error.empty());
    // The error text is also required to be empty on success, so callers can rely on exactly one
    // of the two being filled.
    EXPECT_EQ(*decoded.data, data);
  }
}

TEST(ProgressCodec, StoresAnyNonzeroFlagAsUnlocked) {
  const auto data = record(StarArray{0, 0, 0}, 0, FlagArray{0, 2, 255}, false);
  // The flags are already reduced to 0 and 1 when the record is built, before anything is encoded.
  EXPECT_EQ(data.getLevels(), FlagArray({0, 1, 1}));
  const auto decoded = decodeLevelData(encodeLevelData(data));
  ASSERT_TRUE(decoded.data.has_value()) << decoded.error;
  EXPECT_EQ(decoded.data->getLevels(), FlagArray({0, 1, 1}));
}

struct AcceptCase {
  const char* name;
  std::string bytes;
  LevelData expected;
};

// The decoder must follow ids and the listed member names, not the fixed layout the encoder
// happens to produce.
TEST(ProgressCodec, AcceptsOtherConformingGraphs) {
  const auto both = record(StarArray{2, 1}, 0, FlagArray{1, 1, 0}, false);
  // Ids may be negative, arrays may come before the record that refers to them, and library
  // records may stand between member values. When members are listed in another order, their types
  // and values follow that same order. Record types 13 and 14 are runs of nulls with a one-byte
  // and a four-byte count, valid for a member when the count is 1. The long-form length 0x89 0x80
  // 0x00 carries seven bits per byte, low bits first: 9 + 0 + 0 gives 9, the length of LevelData.
  const std::vector<AcceptCase> cases = {
      {"other numbering", ProgressGraph().header(100).library(-3).levelData(100, -3).ref(-7).i32(0).ref(42).u8(0)
                              .ints(-7, {2, 1}).bools(42, {1, 1, 0}).end().bytes, both},
      {"arrays before the record", ProgressGraph().header(1).bools(4, {1, 1, 0}).library(2).ints(3, {2, 1})
                                       .levelData(1, 2).ref(3).i32(0).ref(4).u8(0).end().bytes, both},
      {"members in another order",
       ProgressGraph().header(1).library(2).u8(5).i32(1).text("LevelData").i32(4)
           .text("Levels").text("IsGameStartedFirstTime").text("highScore").text("Stars")
           .u8(7).u8(0).u8(0).u8(7).u8(1).u8(1).u8(8).u8(8).i32(2)
           .ref(4).u8(1).i32(9).ref(3).ints(3, {2, 1}).bools(4, {1, 1, 0}).end().bytes,
       record(StarArray{2, 1}, 9, FlagArray{1, 1, 0}, true)},
      {"null runs of one", ProgressGraph().header(1).library(2).levelData(1, 2).u8(13).u8(1).i32(4).u8(14).i32(1).u8(1)
                               .end().bytes, record(std::nullopt, 4, std::nullopt, true)},
      {"libraries in front of member values",
       ProgressGraph().header(1).library(2).levelData(1, 2).library(5).ref(3).i32(0).library(6).library(7).ref(4)
           .u8(0).ints(3, {2, 1}).library(8).bools(4, {1, 1, 0}).end().bytes, both},
      {"record names a later of two libraries",
       ProgressGraph().header(1).library(2, "").library(3, "Other").levelData(1, 3).ref(4).i32(0).ref(5).u8(0)
           .ints(4, {2, 1}).bools(5, {1, 1, 0}).end().bytes, both},
      {"library id equal to an object id", ProgressGraph().header(1).library(1).levelData(1, 1).ref(3).i32(0).ref(4)
                                               .u8(0).ints(3, {2, 1}).bools(4, {1, 1, 0}).end().bytes, both},
      {"long-form string length", ProgressGraph().header(1).library(2).u8(5).i32(1).u8(0x89).u8(0x80).u8(0x00)
                                      .raw("LevelData").i32(4).text("Stars").text("highScore").text("Levels")
                                      .text("IsGameStartedFirstTime").u8(7).u8(0).u8(7).u8(0).u8(8).u8(8).u8(1).u8(1)
                                      .i32(2).null().i32(0).null().u8(0).end().bytes,
       record(std::nullopt, 0, std::nullopt, false)},
      {"header id 0", ProgressGraph().header(1, 0).library(2).levelData(1, 2).null().i32(0).null().u8(0).end().bytes,
       record(std::nullopt, 0, std::nullopt, false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto decoded = decodeLevelData(c.bytes);
    ASSERT_TRUE(decoded.data.has_value()) << decoded.error;
    EXPECT_EQ(*decoded.data, c.expected);
  }
}

// A valid graph that the malformed cases below start from.
ProgressGraph valid() { return ProgressGraph().header(1).library(2).levelData(1, 2); }
// Adds the member values, which refer to arrays 3 and 4; a caller must still append both arrays
// and the end record to get a complete file.
ProgressGraph validValues() { return valid().ref(3).i32(0).ref(4).u8(0); }

// error is a part of the expected message, not all of it, so a case can leave out the byte
// position.
struct RefuseCase {
  const char* name;
  std::string bytes;
  const char* error;
};

TEST(ProgressCodec, RefusesMalformedInput) {
  const std::string good = validValues().ints(3, {1}).bools(4, {1}).end().bytes;
  // Serves as the start of the class cases and, through its length, to cut header and library off
  // a valid graph so that just a class record is left.
  const std::string prologueOnly = ProgressGraph().header(1).library(2).bytes;
  // Opens a class record with id 1 and lets the case supply the rest. No end record is added, so
  // the expected error has to come from the bad field itself, before the input runs out.
  const auto classWith = [&](const std::string& afterId) {
    return ProgressGraph().raw(prologueOnly).u8(5).i32(1).raw(afterId).bytes;
  };
  // The names in the order the encoder writes them, without a count, so that a case can put a
  // wrong count or wrong types around them.
  const std::string names = ProgressGraph().text("Stars").text("highScore").text("Levels")
                                .text("IsGameStartedFirstTime").bytes;
  // Byte positions count from 0: the major version follows one type byte and two four-byte ids,
  // hence byte 9, and the first record after the 17-byte header is at byte 17. Lengths must be
  // checked against the bytes left before memory is reserved. An array of 2147483647 four-byte
  // elements needs 8589934588 bytes, a product that does not fit 32 bits, while 5 are left: one
  // integer and the end byte. The string length FF FF FF FF 07 is the largest int32, and a last
  // byte of 08 goes one past it.
  const std::vector<RefuseCase> cases = {
      {"empty", "", "byte 0: empty input"},
      {"not a header", bytes({0x05, 0x01}), "byte 0: starts with record type 5 (ClassWithMembersAndTypes)"},
      {"version 2.0", ProgressGraph().u8(0).i32(1).i32(-1).i32(2).i32(0).end().bytes, "byte 9: format version 2.0"},
      {"unknown record", ProgressGraph().header(1).u8(0x63).bytes, "byte 17: unknown record type 99"},
      {"string record", ProgressGraph().header(1).u8(6).i32(5).text("x").end().bytes,
       "record type 6 (BinaryObjectString) has no place"},
      {"object null outside members", ProgressGraph().header(1).null().end().bytes, "record type 10 (ObjectNull)"},
      {"second header", ProgressGraph().header(1).header(1).end().bytes, "record type 0 (SerializationHeader)"},
      {"missing message end", good.substr(0, good.size() - 1), "no message end record"},
      {"huge string length, few bytes", classWith(bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}) + "LevelData"),
       "class name length 2147483647 exceeds the 9 bytes left"},
      {"string length over 5 bytes", classWith(bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00})),
       "class name length takes more than 5 bytes"},
      {"string length beyond int32", classWith(bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x08})), "exceeds the int32 range"},
      {"huge array, few bytes", ProgressGraph().header(1).u8(15).i32(3).i32(INT_MAX).u8(8).i32(0).end().bytes,
       "array of 2147483647 elements needs 8589934588 bytes, 5 left"},
      {"array one element short", ProgressGraph().header(1).u8(15).i32(3).i32(3).u8(8).i32(0).i32(0).end().bytes,
       "array of 3 elements needs 12 bytes, 9 left"},
      {"negative array length", ProgressGraph().header(1).u8(15).i32(3).i32(-1).u8(8).end().bytes,
       "negative array length -1"},
      {"byte array", ProgressGraph().header(1).u8(15).i32(3).i32(1).u8(2).u8(0).end().bytes,
       "array of primitive type 2"},
      {"dangling reference", valid().ref(99).i32(0).ref(4).u8(0).bools(4, {1}).end().bytes,
       "\"Stars\" refers to object 99, which the file does not hold"},
      {"stars at the bool array", valid().ref(4).i32(0).ref(3).u8(0).ints(3, {1}).bools(4, {1}).end().bytes,
       "\"Stars\" refers to object 4, a Boolean array, not an Int32 array"},
      {"levels at the record", valid().null().i32(0).ref(1).u8(0).end().bytes,
       "\"Levels\" refers to object 1, the LevelData record itself"},
      {"array id of the record", validValues().ints(1, {1}).end().bytes, "object id 1 is used twice"},
      {"two arrays one id", validValues().ints(3, {1}).bools(3, {1}).end().bytes, "object id 3 is used twice"},
      {"object id 0", ProgressGraph().header(1).ints(0, {}).end().bytes, "object id 0 is not allowed"},
      {"wrong class name", classWith(ProgressGraph().text("LevelDatum").i32(4).bytes),
       "class \"LevelDatum\" is not LevelData"},
      {"five members", classWith(ProgressGraph().text("LevelData").i32(5).raw(names).text("x").bytes),
       "LevelData has 4 members, the record lists 5"},
      {"negative member count", classWith(ProgressGraph().text("LevelData").i32(-1).bytes), "the record lists -1"},
      {"wrong member name", classWith(ProgressGraph().text("LevelData").i32(4).text("stars").bytes),
       "LevelData has no member \"stars\""},
      {"member twice", classWith(ProgressGraph().text("LevelData").i32(4).text("Levels").text("Levels").bytes),
       "member \"Levels\" is listed twice"},
      {"stars not an array", classWith(ProgressGraph().text("LevelData").i32(4).raw(names).u8(0).bytes),
       "member \"Stars\" has binary type 0, expected 7"},
      {"highScore as Int64",
       classWith(ProgressGraph().text("LevelData").i32(4).raw(names).u8(7).u8(0).u8(7).u8(0).u8(8).u8(9).bytes),
       "member \"highScore\" has primitive type 9, expected 8"},
      {"undefined library", ProgressGraph().header(1).levelData(1, 2).null().i32(0).null().u8(0).library(2).end().bytes,
       "library id 2 has no library record before it"},
      {"library id twice", ProgressGraph().header(1).library(2).library(2).bytes, "library id 2 is used twice"},
      {"too many libraries",
       [] {
         ProgressGraph g;
         g.header(1);
         // Seventeen different ids exceed the limit of 16 by one without setting off the check for
         // repeated ids.
         for (int id = 1; id <= 17; ++id) g.library(id, "L");
         return g.bytes;
       }(),
       "more than 16 library records"},
      {"root names an array", ProgressGraph().header(3).library(2).levelData(1, 2).ref(3).i32(0).null().u8(0)
                                  .ints(3, {}).end().bytes,
       "the header names object 3 as root, the LevelData record is 1"},
      {"root names nothing", ProgressGraph().header(7).library(2).levelData(1, 2).null().i32(0).null().u8(0).end().bytes,
       "the header names object 7 as root"},
      {"no record", ProgressGraph().header(1).library(2).end().bytes, "no LevelData record before the message end"},
      {"second record", valid().null().i32(0).null().u8(0).raw(valid().bytes.substr(prologueOnly.size())).bytes,
       "a second class record"},
      {"unreferenced array", valid().null().i32(0).null().u8(0).ints(3, {}).end().bytes,
       "array object 3 is not referred to by LevelData"},
      {"third array", validValues().ints(3, {}).bools(4, {}).ints(5, {}).end().bytes, "a third array"},
      {"null run of two", valid().u8(13).u8(2).i32(0).null().u8(0).end().bytes,
       "member \"Stars\" starts a run of 2 nulls"},
      {"null run of zero", valid().null().i32(0).u8(14).i32(0).u8(0).end().bytes,
       "member \"Levels\" starts a run of 0 nulls"},
      {"inline array as member", valid().ints(3, {}).i32(0).null().u8(0).end().bytes,
       "member \"Stars\" holds record type 15 (ArraySinglePrimitive), not a reference or a null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto decoded = decodeLevelData(c.bytes);
    EXPECT_FALSE(decoded.data.has_value());
    // The message must contain the expected part, so a case refused for some other reason fails
    // and prints the error it really got.
    EXPECT_NE(decoded.error.find(c.error), std::string::npos) << decoded.error;
  }
}

// Files the reference reader opens: it stops at the message end and takes any non-zero Boolean byte as true.
TEST(ProgressCodec, ReadsWhatTheReferenceReaderReads) {
  const std::string good = validValues().ints(3, {2, 1}).bools(4, {1, 1, 0}).end().bytes;
  const auto both = record(StarArray{2, 1}, 0, FlagArray{1, 1, 0}, false);
  // The zero byte is added as a char, because a string literal holding just a null would append
  // nothing. Whatever follows the end record is ignored, even a second end record or an unknown
  // type, and flag bytes such as 2 and 255 come out as 1 or true.
  const std::vector<AcceptCase> cases = {
      {"trailing byte", good + '\0', both},
      {"trailing record", good + bytes({0x0B}), both},
      {"trailing garbage", good + bytes({0xFF, 0x05, 0x63, 0x00, 0x01}), both},
      {"flag member 2", valid().null().i32(0).null().u8(2).end().bytes,
       record(std::nullopt, 0, std::nullopt, true)},
      {"flag member 255", valid().null().i32(7).null().u8(255).end().bytes,
       record(std::nullopt, 7, std::nullopt, true)},
      {"flag elements above 1", validValues().ints(3, {3, 0, 0}).bools(4, {2, 0, 255}).end().bytes,
       record(StarArray{3, 0, 0}, 0, FlagArray{1, 0, 1}, false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto decoded = decodeLevelData(c.bytes);
    ASSERT_TRUE(decoded.data.has_value()) << decoded.error;
    EXPECT_EQ(*decoded.data, c.expected);
  }
}

TEST(ProgressCodec, RefusesEveryTruncation) {
  // The third file puts an array first, has a library record between class and values and uses a
  // null run, so cuts also fall inside records that the encoder does not write.
  const std::vector<std::string> files = {
      encodeLevelData(record(StarArray(25, 2), 0, FlagArray(25, 1), false)),
      encodeLevelData(record(std::nullopt, 0, std::nullopt, true)),
      ProgressGraph().header(1).bools(4, {1, 1, 0}).library(2).levelData(1, 2).library(9).u8(13).u8(1).i32(0).ref(4)
          .u8(0).end().bytes,
  };
  for (const auto& file : files) {
    // The whole file must decode first; otherwise the refusals below could have a cause other than
    // the cut.
    ASSERT_TRUE(decodeLevelData(file).data.has_value());
    // Runs from empty input up to one byte short, where just the end record is missing.
    for (std::size_t length = 0; length < file.size(); ++length) {
      SCOPED_TRACE(length);
      // The view shares the memory of the whole file, so a decoder that read past its end would
      // find the real bytes, accept the input and fail this test.
      const auto decoded = decodeLevelData(std::string_view(file).substr(0, length));
      EXPECT_FALSE(decoded.data.has_value());
      EXPECT_FALSE(decoded.error.empty());
    }
  }
}

}  // namespace
}  // namespace ct
