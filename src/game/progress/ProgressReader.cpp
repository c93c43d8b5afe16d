#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "game/progress/ProgressCodec.h"
#include "game/progress/ProgressFormat.h"

namespace ct {
namespace {

namespace pf = progress_format;

// A LevelData graph needs one library; a few spare ones are tolerated, not thousands.
constexpr std::size_t kMaxLibraries = 16;
// Only the two array members may be backed by arrays, and every array must be referred to.
constexpr std::size_t kMaxArrays = 2;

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

std::string recordText(std::uint8_t type) {
  auto name = recordName(type);
  auto text = "record type " + std::to_string(type);
  return name.empty() ? "unknown " + text : text + " (" + std::string(name) + ")";
}

std::string_view primitiveName(std::uint8_t type) { return type == pf::kInt32 ? "Int32" : "Boolean"; }

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

struct ArrayRecord {
  std::int32_t id = 0;
  pf::PrimitiveType type = pf::kInt32;
  std::int32_t length = 0;
  std::size_t offset = 0;
  bool referenced = false;
};

struct ArrayMember {
  bool present = false;
  std::int32_t id = 0;
};

struct ClassRecord {
  bool seen = false;
  std::int32_t id = 0;
  ArrayMember stars;
  std::int32_t highScore = 0;
  ArrayMember levels;
  bool isGameStartedFirstTime = false;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  ProgressDecodeResult run() {
    ProgressDecodeResult result;
    LevelData data;
    if (header() && records() && build(data)) {
      result.data = std::move(data);
    } else {
      result.error = std::move(error_);
    }
    return result;
  }

 private:
  bool fail(const std::string& text) {
    error_ = "byte " + std::to_string(pos_) + ": " + text;
    return false;
  }
  bool failGraph(const std::string& text) {
    error_ = text;
    return false;
  }

  std::size_t left() const { return bytes_.size() - pos_; }

  bool need(std::size_t count, const char* what) {
    if (count <= left()) return true;
    return fail("truncated " + std::string(what) + ": needs " + std::to_string(count) + " bytes, " +
                std::to_string(left()) + " left");
  }

  bool readByte(std::uint8_t& out, const char* what) {
    if (!need(1, what)) return false;
    out = static_cast<std::uint8_t>(bytes_[pos_++]);
    return true;
  }

  bool readInt32(std::int32_t& out, const char* what) {
    if (!need(4, what)) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
    out = static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                    std::uint32_t{p[3]} << 24);
    pos_ += 4;
    return true;
  }

  bool readBool(bool& out, const char* what) {
    std::uint8_t value = 0;
    if (!readByte(value, what)) return false;
    if (value > 1) {
      --pos_;
      return fail(std::string(what) + " is " + std::to_string(value) + ", not 0 or 1");
    }
    out = value == 1;
    return true;
  }

  // LengthPrefixedString: a 7-bit varint byte count of at most 5 bytes, then UTF-8.
  bool readString(std::string_view& out, const char* what) {
    std::uint64_t length = 0;
    for (int i = 0;; ++i) {
      if (i == 5) return fail(std::string(what) + " length takes more than 5 bytes");
      std::uint8_t part = 0;
      if (!readByte(part, what)) return false;
      length |= std::uint64_t{part & 0x7Fu} << (7 * i);
      if ((part & 0x80) == 0) break;
    }
    if (length > 0x7FFFFFFF) return fail(std::string(what) + " length exceeds the int32 range");
    if (length > left())
      return fail(std::string(what) + " length " + std::to_string(length) + " exceeds the " +
                  std::to_string(left()) + " bytes left");
    out = bytes_.substr(pos_, static_cast<std::size_t>(length));
    pos_ += static_cast<std::size_t>(length);
    return true;
  }

  bool idTaken(std::int32_t id) const {
    if (class_.seen && class_.id == id) return true;
    for (std::size_t i = 0; i < arrayCount_; ++i)
      if (arrays_[i].id == id) return true;
    return false;
  }

  bool readObjectId(std::int32_t& out) {
    if (!readInt32(out, "object id")) return false;
    if (out == 0) return fail("object id 0 is not allowed");
    if (idTaken(out)) return fail("object id " + std::to_string(out) + " is used twice");
    return true;
  }

  bool header() {
    std::uint8_t type = 0;
    if (bytes_.empty()) return fail("empty input");
    if (!readByte(type, "record type")) return false;
    if (type != pf::kSerializationHeader) {
      pos_ = 0;
      return fail("starts with " + recordText(type) + ", not a serialization header");
    }
    std::int32_t headerId = 0, major = 0, minor = 0;
    if (!readInt32(rootId_, "root id") || !readInt32(headerId, "header id") ||
        !readInt32(major, "major version") || !readInt32(minor, "minor version"))
      return false;
    if (major != pf::kHeaderMajorVersion || minor != pf::kHeaderMinorVersion) {
      pos_ -= 8;
      return fail("format version " + std::to_string(major) + "." + std::to_string(minor) + ", expected 1.0");
    }
    return true;
  }

  bool records() {
    for (;;) {
      const std::size_t start = pos_;
      std::uint8_t type = 0;
      if (!readByte(type, "record type")) return fail("no message end record");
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
          if (left() != 0) return fail(std::to_string(left()) + " bytes after the message end");
          return true;
        default:
          pos_ = start;
          return fail(recordText(type) + (recordName(type).empty() ? "" : " has no place here in a LevelData graph"));
      }
    }
  }

  bool library() {
    const std::size_t start = pos_ - 1;
    std::int32_t id = 0;
    std::string_view name;
    if (!readInt32(id, "library id")) return false;
    for (std::size_t i = 0; i < libraryCount_; ++i) {
      if (libraries_[i] == id) {
        pos_ -= 4;
        return fail("library id " + std::to_string(id) + " is used twice");
      }
    }
    if (libraryCount_ == kMaxLibraries) {
      pos_ = start;
      return fail("more than " + std::to_string(kMaxLibraries) + " library records");
    }
    if (!readString(name, "library name")) return false;
    libraries_[libraryCount_++] = id;
    return true;
  }

  bool classRecord() {
    if (class_.seen) {
      --pos_;
      return fail("a second class record; a progress file holds one LevelData");
    }
    std::int32_t id = 0;
    if (!readObjectId(id)) return false;
    std::string_view name;
    if (!readString(name, "class name")) return false;
    if (name != pf::kClassName) return fail("class " + quoted(name) + " is not LevelData");
    std::int32_t count = 0;
    if (!readInt32(count, "member count")) return false;
    if (count != pf::kFieldCount)
      return fail("LevelData has 4 members, the record lists " + std::to_string(count));

    // order[i] is the field of the i-th member as the record lists them.
    std::array<pf::Field, pf::kFieldCount> order{};
    std::array<bool, pf::kFieldCount> listed{};
    for (std::size_t i = 0; i < pf::kFieldCount; ++i) {
      const std::size_t at = pos_;
      if (!readString(name, "member name")) return false;
      std::size_t field = 0;
      while (field < pf::kFieldCount && pf::kMembers[field].name != name) ++field;
      if (field == pf::kFieldCount || listed[field]) {
        pos_ = at;
        return fail(field == pf::kFieldCount ? "LevelData has no member " + quoted(name)
                                             : "member " + quoted(name) + " is listed twice");
      }
      listed[field] = true;
      order[i] = static_cast<pf::Field>(field);
    }
    for (pf::Field field : order) {
      std::uint8_t type = 0;
      if (!readByte(type, "member binary type")) return false;
      if (type != pf::kMembers[field].binaryType) {
        --pos_;
        return fail("member " + quoted(pf::kMembers[field].name) + " has binary type " + std::to_string(type) +
                    ", expected " + std::to_string(pf::kMembers[field].binaryType));
      }
    }
    for (pf::Field field : order) {
      std::uint8_t type = 0;
      if (!readByte(type, "member primitive type")) return false;
      if (type != pf::kMembers[field].primitiveType) {
        --pos_;
        return fail("member " + quoted(pf::kMembers[field].name) + " has primitive type " + std::to_string(type) +
                    ", expected " + std::to_string(pf::kMembers[field].primitiveType));
      }
    }
    std::int32_t libraryId = 0;
    if (!readInt32(libraryId, "library id")) return false;
    bool known = false;
    for (std::size_t i = 0; i < libraryCount_; ++i) known = known || libraries_[i] == libraryId;
    if (!known) {
      pos_ -= 4;
      return fail("library id " + std::to_string(libraryId) + " has no library record before it");
    }
    class_.seen = true;
    class_.id = id;
    for (pf::Field field : order) {
      bool ok = false;
      switch (field) {
        case pf::kStars: ok = arrayMember(field, class_.stars); break;
        case pf::kHighScore: ok = readInt32(class_.highScore, "highScore"); break;
        case pf::kLevels: ok = arrayMember(field, class_.levels); break;
        default: ok = readBool(class_.isGameStartedFirstTime, "IsGameStartedFirstTime"); break;
      }
      if (!ok) return false;
    }
    return true;
  }

  // The value of an array member: a reference or a null, maybe after library records.
  bool arrayMember(pf::Field field, ArrayMember& out) {
    const std::string member = quoted(pf::kMembers[field].name);
    for (;;) {
      std::uint8_t type = 0;
      if (!readByte(type, "member value record type")) return false;
      switch (type) {
        case pf::kBinaryLibrary:
          if (!library()) return false;
          continue;
        case pf::kMemberReference:
          out.present = true;
          return readInt32(out.id, "reference id");
        case pf::kObjectNull:
          out.present = false;
          return true;
        case pf::kObjectNullMultiple256:
        case pf::kObjectNullMultiple: {
          std::int32_t nulls = 0;
          std::uint8_t small = 0;
          if (type == pf::kObjectNullMultiple256) {
            if (!readByte(small, "null count")) return false;
            nulls = small;
          } else if (!readInt32(nulls, "null count")) {
            return false;
          }
          if (nulls != 1) {
            pos_ -= type == pf::kObjectNullMultiple256 ? 1 : 4;
            return fail("member " + member + " starts a run of " + std::to_string(nulls) +
                        " nulls; only its own one fits");
          }
          out.present = false;
          return true;
        }
        default:
          --pos_;
          return fail("member " + member + " holds " + recordText(type) + ", not a reference or a null");
      }
    }
  }

  bool array() {
    if (arrayCount_ == kMaxArrays) {
      --pos_;
      return fail("a third array; LevelData has only two array members");
    }
    ArrayRecord record;
    std::uint8_t type = 0;
    if (!readObjectId(record.id) || !readInt32(record.length, "array length")) return false;
    if (record.length < 0) {
      pos_ -= 4;
      return fail("negative array length " + std::to_string(record.length));
    }
    if (!readByte(type, "array primitive type")) return false;
    if (type != pf::kInt32 && type != pf::kBoolean) {
      --pos_;
      return fail("array of primitive type " + std::to_string(type) + "; LevelData holds only Int32 and Boolean arrays");
    }
    record.type = static_cast<pf::PrimitiveType>(type);
    const std::size_t elementSize = record.type == pf::kInt32 ? 4 : 1;
    const std::size_t size = static_cast<std::size_t>(record.length) * elementSize;
    if (size > left())
      return fail("array of " + std::to_string(record.length) + " elements needs " + std::to_string(size) +
                  " bytes, " + std::to_string(left()) + " left");
    record.offset = pos_;
    if (record.type == pf::kBoolean) {
      for (std::size_t i = 0; i < size; ++i) {
        const auto flag = static_cast<std::uint8_t>(bytes_[pos_ + i]);
        if (flag > 1) {
          pos_ += i;
          return fail("Boolean array element is " + std::to_string(flag) + ", not 0 or 1");
        }
      }
    }
    pos_ += size;
    arrays_[arrayCount_++] = record;
    return true;
  }

  bool resolve(const ArrayMember& member, pf::Field field, const ArrayRecord*& out) {
    out = nullptr;
    if (!member.present) return true;
    const std::string name = quoted(pf::kMembers[field].name);
    const std::string target = "object " + std::to_string(member.id);
    for (std::size_t i = 0; i < arrayCount_; ++i) {
      ArrayRecord& record = arrays_[i];
      if (record.id != member.id) continue;
      const auto wanted = pf::kMembers[field].primitiveType;
      if (record.type != wanted)
        return failGraph(name + " refers to " + target + ", a " + std::string(primitiveName(record.type)) +
                         " array, not an " + std::string(primitiveName(wanted)) + " array");
      record.referenced = true;
      out = &record;
      return true;
    }
    if (member.id == class_.id) return failGraph(name + " refers to " + target + ", the LevelData record itself");
    return failGraph(name + " refers to " + target + ", which the file does not hold");
  }

  bool build(LevelData& data) {
    if (!class_.seen) return failGraph("no LevelData record before the message end");
    if (rootId_ != class_.id)
      return failGraph("the header names object " + std::to_string(rootId_) + " as root, the LevelData record is " +
                       std::to_string(class_.id));
    const ArrayRecord* stars = nullptr;
    const ArrayRecord* levels = nullptr;
    if (!resolve(class_.stars, pf::kStars, stars) || !resolve(class_.levels, pf::kLevels, levels)) return false;
    for (std::size_t i = 0; i < arrayCount_; ++i) {
      if (!arrays_[i].referenced)
        return failGraph("array object " + std::to_string(arrays_[i].id) + " is not referred to by LevelData");
    }
    if (stars) data.setStars(int32s(*stars));
    data.setHighScore(class_.highScore);
    if (levels) {
      const auto* first = reinterpret_cast<const std::uint8_t*>(bytes_.data() + levels->offset);
      data.setLevels(FlagArray(first, first + levels->length));
    }
    data.setIsGameStartedFirstTime(class_.isGameStartedFirstTime);
    return true;
  }

  StarArray int32s(const ArrayRecord& record) const {
    StarArray values(static_cast<std::size_t>(record.length));
    const char* source = bytes_.data() + record.offset;
    if constexpr (std::endian::native == std::endian::little) {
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

  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::string error_;
  std::int32_t rootId_ = 0;
  std::array<std::int32_t, kMaxLibraries> libraries_{};
  std::size_t libraryCount_ = 0;
  std::array<ArrayRecord, kMaxArrays> arrays_{};
  std::size_t arrayCount_ = 0;
  ClassRecord class_;
};

}  // namespace

ProgressDecodeResult decodeLevelData(std::string_view bytes) { return Reader(bytes).run(); }

}  // namespace ct
