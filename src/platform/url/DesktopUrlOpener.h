#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/UrlOpener.h"

namespace ct {

class ChildReaper;

// Hands a link to the desktop's opener program ("xdg-open" unless the settings name
// another) as one argument, started without a shell. Only web and store links pass.
class DesktopUrlOpener final : public UrlOpener {
 public:
  static constexpr std::string_view kDefaultProgram = "xdg-open";
  static constexpr std::size_t kMaxLinkBytes = 8192;

  explicit DesktopUrlOpener(std::string program = std::string(kDefaultProgram));
  ~DesktopUrlOpener() override;

  bool open(std::string_view url) override;

  // Why a link is refused, or nothing when it may be opened.
  static std::optional<std::string> refusal(std::string_view url);

  // Opener programs started and not yet reaped.
  std::size_t runningChildren() const;

 private:
  std::string program_;
  std::unique_ptr<ChildReaper> reaper_;
};

}  // namespace ct
