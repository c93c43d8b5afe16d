/*
 * Parses one JSON text into a tree of variant values and gives tests short accessors to look
 * inside it. The parser is a recursive-descent Reader whose cursor `at` is shared by its methods:
 * value() looks at the next character and hands over to the matching method, and objects and
 * arrays call value() again for their contents. Failure travels up as an empty optional, so one
 * bad inner value rejects the whole text. The accessors instead throw when the type is wrong or
 * the key is absent.
 */
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ct::testing {

// A strict JSON reader for checking what the analytics client writes (RFC 8259: no
// trailing commas, no raw control characters in strings, \u escapes with surrogate pairs).
struct Json {
  using Object = std::map<std::string, Json>;
  using Array = std::vector<Json>;
  // Integers and doubles are separate alternatives, so 1 and 1.0 parse to values that compare
  // unequal, and integer() throws on 1.0.
  std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Array, Object> value;

  bool operator==(const Json& other) const { return value == other.value; }
  const Json& operator[](const std::string& key) const { return std::get<Object>(value).at(key); }
  // Answers false for a value that is not an object, where operator[] would throw.
  bool has(const std::string& key) const {
    const auto* object = std::get_if<Object>(&value);
    return object && object->count(key);
  }
  const std::string& text() const { return std::get<std::string>(value); }
  std::int64_t integer() const { return std::get<std::int64_t>(value); }
  const Object& object() const { return std::get<Object>(value); }

  // Nothing unless `input` is exactly one JSON value (white space around allowed).
  static std::optional<Json> parse(std::string_view input) {
    Reader reader{input};
    auto result = reader.value();
    // Trailing white space goes first so that the end check sees real leftovers: "{} " is
    // accepted, while "{} x" leaves the cursor on x and gives nothing.
    reader.space();
    if (!result || reader.at != input.size()) return std::nullopt;
    return result;
  }

 private:
  struct Reader {
    std::string_view in;
    std::size_t at = 0;

    void space() {
      while (at < in.size() && (in[at] == ' ' || in[at] == '\t' || in[at] == '\n' || in[at] == '\r')) ++at;
    }
    // Skips white space even when `c` does not follow, which is harmless between tokens. string()
    // must not use it, because white space counts inside quotes.
    bool eat(char c) {
      space();
      if (at < in.size() && in[at] == c) {
        ++at;
        return true;
      }
      return false;
    }
    // Leaves the cursor in place on a mismatch, so value() can try one literal after another. Near
    // the end substr gives fewer characters than `w` has, which cannot match. Nothing checks what
    // follows the word: "truex" matches here and the leftover x is refused by the caller.
    bool word(std::string_view w) {
      if (in.substr(at, w.size()) != w) return false;
      at += w.size();
      return true;
    }
    std::optional<Json> value() {
      space();
      if (at >= in.size()) return std::nullopt;
      char c = in[at];
      if (c == '{') return object();
      if (c == '[') return array();
      if (c == '"') {
        auto s = string();
        if (!s) return std::nullopt;
        return Json{*s};
      }
      if (word("true")) return Json{true};
      if (word("false")) return Json{false};
      if (word("null")) return Json{nullptr};
      return number();
    }
    // Expects the cursor on the opening brace, which value() has already seen. The empty object is
    // handled before the loop, so after a comma a key is required and {"a":1,} fails in string().
    std::optional<Json> object() {
      ++at;
      Object out;
      if (eat('}')) return Json{out};
      do {
        space();
        auto key = string();
        if (!key || !eat(':')) return std::nullopt;
        auto v = value();
        if (!v) return std::nullopt;
        // A repeated key keeps its last value: {"a":1,"a":2} gives 2.
        out.insert_or_assign(*key, *v);
      } while (eat(','));
      if (!eat('}')) return std::nullopt;
      return Json{out};
    }
    std::optional<Json> array() {
      ++at;
      Array out;
      if (eat(']')) return Json{out};
      do {
        // After a comma a closing bracket is no value: for "[1,]" the call falls through to
        // number(), which finds no digit and fails.
        auto v = value();
        if (!v) return std::nullopt;
        out.push_back(*v);
      } while (eat(','));
      if (!eat(']')) return std::nullopt;
      return Json{out};
    }
    std::optional<Json> number() {
      std::size_t start = at;
      if (at < in.size() && in[at] == '-') ++at;
      std::size_t digits = at;
      while (at < in.size() && in[at] >= '0' && in[at] <= '9') ++at;
      // Refuses a missing digit and a leading zero. For "-012" `digits` is 1, the character there
      // is 0 and three digits were read, so it fails; "-0" has one digit and passes.
      if (at == digits || (in[digits] == '0' && at - digits > 1)) return std::nullopt;
      // The spelling picks the type, not the amount: 1e3 becomes a double although it is whole,
      // and 1000 becomes a 64-bit integer.
      bool fraction = false;
      if (at < in.size() && (in[at] == '.' || in[at] == 'e' || in[at] == 'E')) {
        fraction = true;
        while (at < in.size() && std::string_view("0123456789.eE+-").find(in[at]) != std::string_view::npos) ++at;
      }
      std::string text(in.substr(start, at - start));
      if (fraction) return Json{std::stod(text)};
      return Json{static_cast<std::int64_t>(std::stoll(text))};
    }
    static void utf8(std::string& out, std::uint32_t cp) {
      if (cp < 0x80) {
        out += static_cast<char>(cp);
      } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      } else if (cp < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+20AC gives E2, 82, AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      }
    }
    // Reads exactly four hex digits of either case, shifting the earlier ones up by four bits each
    // time, so "00e9" gives 0xE9. The length check up front lets the loop index without testing
    // for the end.
    std::optional<std::uint32_t> hex4() {
      if (at + 4 > in.size()) return std::nullopt;
      std::uint32_t v = 0;
      for (int i = 0; i < 4; ++i) {
        char c = in[at++];
        v <<= 4;
        if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') v |= static_cast<std::uint32_t>(c - 'A' + 10);
        else return std::nullopt;
      }
      return v;
    }
    // Expects the cursor right on the opening quote; callers skip white space first. Running out
    // of input before the closing quote gives nothing.
    std::optional<std::string> string() {
      if (at >= in.size() || in[at] != '"') return std::nullopt;
      ++at;
      std::string out;
      while (at < in.size()) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative where char is signed and
        // get refused as control characters below 0x20.
        auto c = static_cast<unsigned char>(in[at++]);
        if (c == '"') return out;
        if (c < 0x20) return std::nullopt;
        if (c != '\\') {
          out += static_cast<char>(c);
          continue;
        }
        if (at >= in.size()) return std::nullopt;
        char e = in[at++];
        switch (e) {
          case '"': out += '"'; break;
          case '\\': out += '\\'; break;
          case '/': out += '/'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
          case 'u': {
            auto cp = hex4();
            if (!cp) return std::nullopt;
            // A high surrogate must be followed at once by an escaped low one. Each contributes
            // ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            if (*cp >= 0xD800 && *cp <= 0xDBFF) {
              if (!word("\\u")) return std::nullopt;
              auto low = hex4();
              if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
              *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
            } else if (*cp >= 0xDC00 && *cp <= 0xDFFF) {
              // A low surrogate with no high one before it stands for no character.
              return std::nullopt;
            }
            utf8(out, *cp);
            break;
          }
          default: return std::nullopt;
        }
      }
      return std::nullopt;
    }
  };
};

}  // namespace ct::testing
