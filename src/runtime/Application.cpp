/*
 * Answers what the game asks of its desktop: the system's name, focus, links and folders. Links go
 * to the installed opener, which reports through a callback when its program did not start, and
 * focus changes go out to listeners kept by id.
 */
#include "runtime/Application.h"

#include <sys/utsname.h>

#include <cstdlib>

#include "runtime/Log.h"
#include "runtime/UrlOpener.h"

namespace ct {

std::string Application::operatingSystem() const {
  struct utsname info {};
  if (::uname(&info) != 0) return "Unknown";
  return std::string(info.sysname) + " " + info.release + " " + info.machine;
}

int Application::addFocusListener(FocusListener listener) {
  focusListeners_.emplace(++nextFocusListener_, std::move(listener));
  return nextFocusListener_;
}

void Application::SetFocus(bool hasFocus) {
  focused_ = hasFocus;
  auto listeners = focusListeners_;  // a listener may remove itself
  // Looking each id up in the live map skips a listener that an earlier one removed in this round;
  // one added meanwhile waits for the next change.
  for (auto& [id, listener] : listeners)
    if (focusListeners_.count(id)) listener(hasFocus);
}

void Application::setUrlOpener(std::shared_ptr<UrlOpener> opener) {
  opener_ = std::move(opener);
  // The callback holds a bare `this`, so the opener must not report after this object is gone.
  if (opener_)
    opener_->onNotStarted = [this](std::string_view url) {
      lastUnopenedLink_ = url;
      ++unopenedLinks_;
    };
}

bool Application::OpenURL(std::string_view url) {
  if (!opener_) {
    Log::info("Open URL (no opener installed): " + std::string(url));
    return false;
  }
  return opener_->open(url);
}

std::filesystem::path defaultDataFolder() {
  // An empty variable counts as unset; without a home either, the path starts at the working
  // directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "courier-town";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "courier-town";
}

std::filesystem::path defaultStateFolder() {
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "courier-town";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "state" / "courier-town";
}

}  // namespace ct
