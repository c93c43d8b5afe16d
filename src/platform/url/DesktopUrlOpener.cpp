#include "platform/url/DesktopUrlOpener.h"

#include <fcntl.h>
#include <spawn.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "platform/url/ChildReaper.h"
#include "runtime/Log.h"

extern char** environ;

namespace ct {
namespace {

constexpr std::array<std::string_view, 4> kAllowedSchemes = {"https", "http", "market", "mailto"};

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// The link as it may go into the debug log: anything unprintable shown as \xNN so a
// hostile link cannot forge log lines.
std::string printable(std::string_view text) {
  constexpr std::size_t kShown = 200;
  std::string out;
  for (char c : text.substr(0, kShown)) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  if (text.size() > kShown) out += "...";
  return out;
}

// The host of an authority ("user@host:port" up to the path, query or fragment):
// "https:///etc/passwd" has none, and the opener would read it as a local file.
std::string_view hostOf(std::string_view afterSlashes) {
  auto authority = afterSlashes.substr(0, afterSlashes.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (!authority.empty() && authority.front() == '[') return authority.substr(0, authority.find(']') + 1);
  return authority.substr(0, authority.find(':'));
}

}  // namespace

DesktopUrlOpener::DesktopUrlOpener(std::string program)
    : program_(std::move(program)), reaper_(std::make_unique<ChildReaper>()) {}

DesktopUrlOpener::~DesktopUrlOpener() = default;

std::optional<std::string> DesktopUrlOpener::refusal(std::string_view url) {
  if (url.empty()) return "empty link";
  if (url.size() > kMaxLinkBytes) return "link too long";
  if (url.front() == '-') return "link starts with '-'";
  for (char c : url) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return "white space or control character in link";
    // Anything outside ASCII must arrive percent-encoded; raw bytes could hide
    // Unicode spaces or direction marks.
    if (byte >= 0x80) return "raw non-ASCII byte in link";
  }
  auto colon = url.find(':');
  if (colon == std::string_view::npos) return "link without scheme";
  auto scheme = url.substr(0, colon);
  bool allowed = false;
  for (auto candidate : kAllowedSchemes) allowed = allowed || equalsIgnoringCase(scheme, candidate);
  if (!allowed) return "scheme not allowed";
  auto rest = url.substr(colon + 1);
  // An e-mail draft (share): addresses and fields, no host; already free of spaces and controls.
  if (equalsIgnoringCase(scheme, "mailto")) return rest.empty() ? std::optional<std::string>("empty e-mail draft") : std::nullopt;
  if (rest.size() < 3 || rest.substr(0, 2) != "//") return "link without host";
  if (hostOf(rest.substr(2)).empty()) return "link without host";
  return std::nullopt;
}

bool DesktopUrlOpener::open(std::string_view url) {
  if (auto reason = refusal(url)) {
    Log::warning("Refused to open link (" + *reason + "): " + printable(url));
    return false;
  }
  std::string link(url);
  std::array<char*, 3> argv = {program_.data(), link.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Not every descriptor of ours is close-on-exec (libcurl's sockets are not), and the
  // browser the opener starts must not inherit them.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Log::error("Could not start " + printable(program_) + ": " + std::strerror(rc));
    if (onNotStarted) onNotStarted(url);
    return false;
  }
  reaper_->watch(pid);
  return true;
}

std::size_t DesktopUrlOpener::runningChildren() const { return reaper_->pending(); }

}  // namespace ct
