#pragma once
#include <string>

#include "runtime/Component.h"

namespace ct {

// Share: on the desktop an e-mail draft with the game's name and store page, opened
// through the link opener.
class sharetext : public Behaviour<sharetext> {
 public:
  std::string subject = "Courier Town";
  std::string body;  // usually the store page

  void shareText();
};

// A mailto: address with the subject and body percent-encoded.
std::string mailDraftUrl(const std::string& subject, const std::string& body);

}  // namespace ct
