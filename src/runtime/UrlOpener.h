#pragma once
#include <string_view>

namespace ct {

// Opens a link outside the game (browser, store). The desktop opener lives in platform/.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the link was refused or could not be handed over.
  virtual bool open(std::string_view url) = 0;
};

}  // namespace ct
