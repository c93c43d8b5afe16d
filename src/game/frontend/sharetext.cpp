/*
 * Builds a mailto: address from the subject and body and has the application open it.
 */
#include "game/frontend/sharetext.h"

#include <cstdio>

#include "runtime/Engine.h"
#include "runtime/Log.h"

namespace ct {
namespace {

std::string percentEncoded(const std::string& text) {
  std::string out;
  // Unsigned bytes keep %02X at two digits: the UTF-8 é becomes %C3%A9.
  for (unsigned char c : text) {
    // Everything else is escaped, since a bare & in the subject would start a new field.
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      // Holds a percent sign, two digits and the ending null.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

std::string mailDraftUrl(const std::string& subject, const std::string& body) {
  return "mailto:?subject=" + percentEncoded(subject) + "&body=" + percentEncoded(body);
}

void sharetext::shareText() {
  Log::info("Share: an e-mail draft");
  engine().application().OpenURL(mailDraftUrl(subject, body));
}

}  // namespace ct
