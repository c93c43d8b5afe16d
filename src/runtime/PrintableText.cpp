/*
 * Escapes text byte by byte, leaving ordinary UTF-8 such as accented letters as it is.
 */
#include "runtime/PrintableText.h"

#include <cstdio>

namespace ct {

void appendPrintable(std::string& out, std::string_view text) {
  auto hex = [&out](unsigned char byte) {
    // Backslash, x, two digits and the terminator.
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    out += escaped;
  };
  out.reserve(out.size() + text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      hex(byte);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      // Both bytes of the pair are escaped and the second is skipped: C2 9B becomes \xc2\x9b. C2
      // before any other byte passes through.
      hex(byte);
      hex(next);
      ++i;
    } else {
      out += text[i];
    }
  }
}

std::string printable(std::string_view text) {
  std::string out;
  appendPrintable(out, text);
  return out;
}

}  // namespace ct
