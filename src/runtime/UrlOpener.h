#pragma once
#include <functional>
#include <string_view>

namespace ct {

// Opens a link outside the game (browser, store). The desktop opener lives in platform/.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the link was refused or could not be handed over.
  virtual bool open(std::string_view url) = 0;

  // Told when the opener program itself could not be started (none installed), so the
  // player can be shown the address instead. The application sets it.
  std::function<void(std::string_view url)> onNotStarted;
};

}  // namespace ct
