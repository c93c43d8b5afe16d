/*
 * Turns the bytes of a progress file into a LevelData, or into an error text. Reader works in
 * three stages that must run in order: header() keeps the root id, records() walks the records and
 * notes ids and array positions, and build() resolves the references and copies the values out.
 * References wait for the last stage because an array may stand before or after the record that
 * names it. The stages share one cursor, which holds both the read position and the error, and the
 * first failure ends the run.
 */
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/progress/ProgressCodec.h"
#include "game/progress/ProgressCursor.h"
#include "game/progress/ProgressFormat.h"

namespace ct {
namespace {

namespace pf = progress_format;
using pf::join;
using pf::num;

// A LevelData graph needs one library; a few spare ones are tolerated, not thousands.
constexpr std::size_t kMaxLibraries = 16;
// Only the two array members may be backed by arrays, and every array must be referred to.
constexpr std::size_t kMaxArrays = 2;

// An empty name marks a number the format table does not know; recordText and records() choose
// their wording by it.
std::string_view recordName(std::uint8_t type) {
  switch (type) {
    case pf::kSerializationHeader: return "SerializationHeader";
    case pf::kClassWithId: return "ClassWithId";
    case pf::kSystemClassWithMembers: return "SystemClassWithMembers";
    case pf::kClassWithMembers: return "ClassWithMembers";
    case pf::kSystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case pf::kClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case pf::kBinaryObjectString: return "BinaryObjectString";
    case pf::kBinaryArray: return "BinaryArray";
    case pf::kMemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case pf::kMemberReference: return "MemberReference";
    case pf::kObjectNull: return "ObjectNull";
    case pf::kMessageEnd: return "MessageEnd";
    case pf::kBinaryLibrary: return "BinaryLibrary";
    case pf::kObjectNullMultiple256: return "ObjectNullMultiple256";
    case pf::kObjectNullMultiple: return "ObjectNullMultiple";
    case pf::kArraySinglePrimitive: return "ArraySinglePrimitive";
    case pf::kArraySingleObject: return "ArraySingleObject";
    case pf::kArraySingleString: return "ArraySingleString";
    case pf::kMethodCall: return "MethodCall";
    case pf::kMethodReturn: return "MethodReturn";
    default: return {};
  }
}

// Gives, for example, "record type 9 (MemberReference)"; num takes a 64-bit integer, so the byte
// prints as a number and not as a character.
std::string recordText(std::uint8_t type) {
  auto name = recordName(type);
  if (name.empty()) return join({"unknown record type ", num(type)});
  return join({"record type ", num(type), " (", name, ")"});
}

// Callers pass only Int32 or Boolean, since array() refuses other element types, so the second
// name needs no test.
std::string_view primitiveName(std::uint8_t type) { return type == pf::kInt32 ? "Int32" : "Boolean"; }

std::string quoted(std::string_view text) { return join({"\"", text, "\""}); }

std::string memberName(pf::Field field) { return quoted(pf::kMembers[field].name); }

// Describes an array without copying it: offset is where its first element stands in the input,
// and length counts elements, not bytes. resolve() sets referenced, and build() refuses an array
// left without it.
struct ArrayRecord {
  std::int32_t id = 0;
  pf::PrimitiveType type = pf::kInt32;
  std::int32_t length = 0;
  std::size_t offset = 0;
  bool referenced = false;
};

// The id has a meaning only when present is true; a null in the file leaves present false.
struct ArrayMember {
  bool present = false;
  std::int32_t id = 0;
};

// The class record as read, with its two array members still bare ids until build() resolves them.
struct ClassRecord {
  bool seen = false;
  std::int32_t id = 0;
  ArrayMember stars;
  std::int32_t highScore = 0;
  ArrayMember levels;
  bool isGameStartedFirstTime = false;
};

// Reads the records in one pass, then resolves the references by id.
class Reader {
 public:
  // Only a view is kept, so the bytes must outlive the reader; the LevelData it returns owns its
  // values.
  explicit Reader(std::string_view bytes) : in_(bytes) {}

  // The stages are chained with &&, so a later one never runs on the leavings of a failed one. The
  // data moves into the result only after all three succeed, which keeps exactly one of record and
  // error set.
  ProgressDecodeResult run() {
    ProgressDecodeResult result;
    LevelData data;
    if (header() && records() && build(data)) {
      result.data = std::move(data);
    } else {
      result.error = in_.takeError();
    }
    return result;
  }

 private:
  bool header() {
    std::uint8_t type = 0;
    if (in_.left() == 0) return in_.fail("empty input");
    // The result needs no test: the check above has shown that at least one byte is left.
    in_.readByte(type, "record type");
    if (type != pf::kSerializationHeader)
      return in_.failAt(0, join({"starts with ", recordText(type), ", not a serialization header"}));
    std::int32_t headerId = 0, major = 0, minor = 0;
    if (!in_.readInt32(rootId_, "root id") || !in_.readInt32(headerId, "header id") ||
        !in_.readInt32(major, "major version") || !in_.readInt32(minor, "minor version"))
      return false;
    // Both version numbers have been read, 4 bytes each, so stepping back 8 points the error at
    // the major version: byte 9 of the 17-byte header.
    if (major != pf::kHeaderMajorVersion || minor != pf::kHeaderMinorVersion)
      return in_.failAt(in_.pos() - 8, join({"format version ", num(major), ".", num(minor), ", expected 1.0"}));
    return true;
  }

  // Each handler starts just after the type byte and must leave the cursor at the next record.
  // Member references and nulls are consumed inside classRecord(), so one met in this loop is out
  // of place.
  bool records() {
    for (;;) {
      const std::size_t start = in_.pos();
      std::uint8_t type = 0;
      // Running out of bytes here means the file ended between records; this text replaces the
      // general truncation message.
      if (!in_.readByte(type, "record type")) return in_.fail("no message end record");
      switch (type) {
        case pf::kBinaryLibrary:
          if (!library()) return false;
          break;
        case pf::kClassWithMembersAndTypes:
          if (!classRecord()) return false;
          break;
        case pf::kArraySinglePrimitive:
          if (!array()) return false;
          break;
        case pf::kMessageEnd:
          // The reference reader stops here and never looks at what follows, so neither do we.
          return true;
        default:
          return in_.failAt(start, recordName(type).empty()
                                       ? recordText(type)
                                       : join({recordText(type), " has no place here in a LevelData graph"}));
      }
    }
  }

  // Keeps only the id, for the class record to check against; the name is read to move past it. It
  // is called from records() and from arrayMember(), in both cases after the type byte.
  bool library() {
    const std::size_t start = in_.pos() - 1;
    std::int32_t id = 0;
    std::string_view name;
    if (!in_.readInt32(id, "library id")) return false;
    for (std::size_t i = 0; i < libraryCount_; ++i)
      if (libraries_[i] == id) return in_.failAt(start + 1, join({"library id ", num(id), " is used twice"}));
    // Tested before the id is stored, so the write below stays inside the 16 slots.
    if (libraryCount_ == kMaxLibraries)
      return in_.failAt(start, join({"more than ", num(kMaxLibraries), " library records"}));
    if (!in_.readString(name, "library name")) return false;
    libraries_[libraryCount_++] = id;
    return true;
  }

  // Covers the class record and the arrays noted so far; each new object is checked against those
  // before it, so a clash is found in either order.
  bool idTaken(std::int32_t id) const {
    if (class_.seen && class_.id == id) return true;
    for (std::size_t i = 0; i < arrayCount_; ++i)
      if (arrays_[i].id == id) return true;
    return false;
  }

  bool readObjectId(std::int32_t& out) {
    if (!in_.readInt32(out, "object id")) return false;
    // The id has already been read, so the error steps back 4 bytes to where it starts.
    if (out == 0) return in_.failAt(in_.pos() - 4, "object id 0 is not allowed");
    if (idTaken(out)) return in_.failAt(in_.pos() - 4, join({"object id ", num(out), " is used twice"}));
    return true;
  }

  // Reads the class description, then the member values that follow it directly. The description
  // comes in four runs: names, binary types, primitive types, library id.
  bool classRecord() {
    if (class_.seen) return in_.failAt(in_.pos() - 1, "a second class record; a progress file holds one LevelData");
    std::int32_t id = 0;
    std::string_view name;
    if (!readObjectId(id) || !in_.readString(name, "class name")) return false;
    if (name != pf::kClassName) return in_.fail(join({"class ", quoted(name), " is not LevelData"}));
    std::int32_t count = 0;
    if (!in_.readInt32(count, "member count")) return false;
    // Exactly four names, each known and none repeated, must cover every field once. That is what
    // lets order drive the loops below without leaving a field unread.
    if (count != pf::kFieldCount)
      return in_.failAt(in_.pos() - 4, join({"LevelData has 4 members, the record lists ", num(count)}));

    // order[i] is the field of the i-th member as the record lists them.
    std::array<pf::Field, pf::kFieldCount> order{};
    std::array<bool, pf::kFieldCount> listed{};
    for (std::size_t i = 0; i < pf::kFieldCount; ++i) {
      const std::size_t at = in_.pos();
      if (!in_.readString(name, "member name")) return false;
      std::size_t field = 0;
      while (field < pf::kFieldCount && pf::kMembers[field].name != name) ++field;
      if (field == pf::kFieldCount) return in_.failAt(at, join({"LevelData has no member ", quoted(name)}));
      if (listed[field]) return in_.failAt(at, join({"member ", quoted(name), " is listed twice"}));
      listed[field] = true;
      order[i] = static_cast<pf::Field>(field);
    }
    // The file lists all binary types first and all primitive types after them, so they take two
    // loops, both in the order of the names.
    for (pf::Field field : order) {
      std::uint8_t type = 0;
      if (!in_.readByte(type, "member binary type")) return false;
      if (type != pf::kMembers[field].binaryType)
        return in_.failAt(in_.pos() - 1, join({"member ", memberName(field), " has binary type ", num(type),
                                               ", expected ", num(pf::kMembers[field].binaryType)}));
    }
    for (pf::Field field : order) {
      std::uint8_t type = 0;
      if (!in_.readByte(type, "member primitive type")) return false;
      if (type != pf::kMembers[field].primitiveType)
        return in_.failAt(in_.pos() - 1, join({"member ", memberName(field), " has primitive type ", num(type),
                                               ", expected ", num(pf::kMembers[field].primitiveType)}));
    }
    std::int32_t libraryId = 0;
    if (!in_.readInt32(libraryId, "library id")) return false;
    bool known = false;
    // The library must come before the class record; one that follows the class description does
    // not count.
    for (std::size_t i = 0; i < libraryCount_; ++i) known = known || libraries_[i] == libraryId;
    if (!known)
      return in_.failAt(in_.pos() - 4, join({"library id ", num(libraryId), " has no library record before it"}));

    // Noted before the values are read, so that an array coming later cannot take the same id.
    class_.seen = true;
    class_.id = id;
    // Values follow the listed order, not the declared one: with highScore listed first, its 4
    // bytes come before the reference for Stars.
    for (pf::Field field : order) {
      bool ok = false;
      switch (field) {
        case pf::kStars: ok = arrayMember(field, class_.stars); break;
        case pf::kHighScore: ok = in_.readInt32(class_.highScore, "highScore"); break;
        case pf::kLevels: ok = arrayMember(field, class_.levels); break;
        default: ok = in_.readBool(class_.isGameStartedFirstTime, "IsGameStartedFirstTime"); break;
      }
      if (!ok) return false;
    }
    return true;
  }

  // The value of an array member: a reference or a null, maybe after library records.
  bool arrayMember(pf::Field field, ArrayMember& out) {
    // Only a library record sends the loop round again; every other branch returns or leaves the
    // switch for the null check. The cap in library() bounds the number of rounds.
    for (;;) {
      const std::size_t start = in_.pos();
      std::uint8_t type = 0;
      if (!in_.readByte(type, "member value record type")) return false;
      // A plain ObjectNull carries no count and stands for one null, so it passes the shared check
      // below; a counted run of 0 or 2 does not.
      std::int32_t nulls = 1;
      switch (type) {
        case pf::kBinaryLibrary:
          if (!library()) return false;
          continue;
        case pf::kMemberReference:
          // The id is not looked up yet, because its array may still be ahead in the file.
          out.present = true;
          return in_.readInt32(out.id, "reference id");
        case pf::kObjectNull:
          break;
        case pf::kObjectNullMultiple256: {
          std::uint8_t small = 0;
          if (!in_.readByte(small, "null count")) return false;
          nulls = small;
          break;
        }
        case pf::kObjectNullMultiple:
          if (!in_.readInt32(nulls, "null count")) return false;
          break;
        default:
          return in_.failAt(start, join({"member ", memberName(field), " holds ", recordText(type),
                                         ", not a reference or a null"}));
      }
      // The member after an array member is never a reference, so a run of nulls covers one.
      if (nulls != 1)
        return in_.failAt(start, join({"member ", memberName(field), " starts a run of ", num(nulls),
                                       " nulls; only its own one fits"}));
      out.present = false;
      return true;
    }
  }

  // Checks the array's frame and notes where its elements lie, then steps over them. Nothing is
  // allocated from the stated length; int32s() and build() copy later, once the elements are known
  // to be in the input.
  bool array() {
    if (arrayCount_ == kMaxArrays)
      return in_.failAt(in_.pos() - 1, "a third array; LevelData has only two array members");
    ArrayRecord record;
    std::uint8_t type = 0;
    if (!readObjectId(record.id) || !in_.readInt32(record.length, "array length")) return false;
    if (record.length < 0) return in_.failAt(in_.pos() - 4, join({"negative array length ", num(record.length)}));
    if (!in_.readByte(type, "array primitive type")) return false;
    if (type != pf::kInt32 && type != pf::kBoolean)
      return in_.failAt(in_.pos() - 1, join({"array of primitive type ", num(type),
                                             "; LevelData holds only Int32 and Boolean arrays"}));
    record.type = static_cast<pf::PrimitiveType>(type);
    // Widened to size_t before multiplying: 1000000000 Int32 elements make 4000000000 bytes, which
    // an int32 could not hold.
    const std::size_t size = static_cast<std::size_t>(record.length) * (record.type == pf::kInt32 ? 4 : 1);
    // skip() does not check its count, so this test keeps the cursor within the input; past the
    // end, left() would wrap round to a huge number.
    if (size > in_.left())
      return in_.fail(join({"array of ", num(record.length), " elements needs ", num(static_cast<std::int64_t>(size)),
                            " bytes, ", num(static_cast<std::int64_t>(in_.left())), " left"}));
    // Any non-zero Boolean byte reads as true, as the reference reader has it; LevelData keeps flags as 0 or 1.
    record.offset = in_.pos();
    in_.skip(size);
    arrays_[arrayCount_++] = record;
    return true;
  }

  // A null member succeeds with out left null, so callers must test the pointer as well as the
  // result. As Stars wants Int32 and Levels wants Boolean, one array can never serve both.
  bool resolve(const ArrayMember& member, pf::Field field, const ArrayRecord*& out) {
    out = nullptr;
    if (!member.present) return true;
    for (std::size_t i = 0; i < arrayCount_; ++i) {
      ArrayRecord& record = arrays_[i];
      // Array ids are unique, so the first match is the only one. A reference to id 0 finds
      // nothing, since no array may have that id.
      if (record.id != member.id) continue;
      const auto wanted = pf::kMembers[field].primitiveType;
      if (record.type != wanted)
        return in_.failGraph(join({memberName(field), " refers to object ", num(member.id), ", a ",
                                   primitiveName(record.type), " array, not an ", primitiveName(wanted), " array"}));
      record.referenced = true;
      out = &record;
      return true;
    }
    return in_.failGraph(join({memberName(field), " refers to object ", num(member.id),
                               member.id == class_.id ? ", the LevelData record itself"
                                                      : ", which the file does not hold"}));
  }

  // Needs an Int32 array whose bytes array() has already found to be present; resolve() makes sure
  // of the type.
  StarArray int32s(const ArrayRecord& record) const {
    StarArray values(static_cast<std::size_t>(record.length));
    const char* source = in_.at(record.offset);
    // The file is little-endian, so on such a machine its bytes are already the values in memory;
    // elsewhere each one is put together from its 4 bytes. Neither way needs the input to be
    // aligned.
    if constexpr (std::endian::native == std::endian::little) {
      // An empty vector may have a null data(), which memcpy does not accept even for zero bytes.
      if (!values.empty()) std::memcpy(values.data(), source, values.size() * 4);
    } else {
      for (std::size_t i = 0; i < values.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(source + 4 * i);
        values[i] = static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                              std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
      }
    }
    return values;
  }

  // Makes every check on the whole graph before it sets the first value, so data is still
  // untouched when it returns false.
  bool build(LevelData& data) {
    if (!class_.seen) return in_.failGraph("no LevelData record before the message end");
    if (rootId_ != class_.id)
      return in_.failGraph(join({"the header names object ", num(rootId_), " as root, the LevelData record is ",
                                 num(class_.id)}));
    const ArrayRecord* stars = nullptr;
    const ArrayRecord* levels = nullptr;
    if (!resolve(class_.stars, pf::kStars, stars) || !resolve(class_.levels, pf::kLevels, levels)) return false;
    // Runs after both members are resolved, as only then are the referenced marks complete.
    for (std::size_t i = 0; i < arrayCount_; ++i) {
      if (!arrays_[i].referenced)
        return in_.failGraph(join({"array object ", num(arrays_[i].id), " is not referred to by LevelData"}));
    }
    // A null member skips the setter and stays absent, while an array of length 0 is set as an
    // empty one; LevelData keeps the two apart.
    if (stars) data.setStars(int32s(*stars));
    data.setHighScore(class_.highScore);
    if (levels) {
      const auto* first = reinterpret_cast<const std::uint8_t*>(in_.at(levels->offset));
      // The bytes are copied as they stand and setLevels brings them to 0 or 1, so a byte of 2
      // ends as 1.
      data.setLevels(FlagArray(first, first + levels->length));
    }
    data.setIsGameStartedFirstTime(class_.isGameStartedFirstTime);
    return true;
  }

  pf::ProgressCursor in_;
  // Kept from the header until build(), because the class record's id is not known when the header
  // is read.
  std::int32_t rootId_ = 0;
  // Only the first libraryCount_ entries are in use, and likewise arrayCount_ for arrays_; loops
  // must stop there, or the zeros of unused slots would be taken for ids.
  std::array<std::int32_t, kMaxLibraries> libraries_{};
  std::size_t libraryCount_ = 0;
  std::array<ArrayRecord, kMaxArrays> arrays_{};
  std::size_t arrayCount_ = 0;
  ClassRecord class_;
};

}  // namespace

// Each call gets its own Reader, since ids and counts build up during a run and are never reset.
ProgressDecodeResult decodeLevelData(std::string_view bytes) { return Reader(bytes).run(); }

}  // namespace ct
