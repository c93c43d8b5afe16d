#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ct {

class UrlOpener;

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight, AutoRotation };

// What the game may ask of the application around it.
class Application {
 public:
  std::filesystem::path persistentDataPath;
  std::string identifier = "org.couriertown.game";
  std::string productName = "Courier Town";
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;

  std::string operatingSystem() const;

  // Hands the link to the installed opener; without one the link is only logged.
  bool OpenURL(std::string_view url);
  void setUrlOpener(std::shared_ptr<UrlOpener> opener);
  // Links that no opener program could be started for: how many so far, and the last one.
  unsigned unopenedLinks() const { return unopenedLinks_; }
  const std::string& lastUnopenedLink() const { return lastUnopenedLink_; }

  // Input focus, as the window (or a script) reports it; listeners hear every change.
  using FocusListener = std::function<void(bool hasFocus)>;
  int addFocusListener(FocusListener listener);
  void removeFocusListener(int id) { focusListeners_.erase(id); }
  void SetFocus(bool hasFocus);
  bool focused() const { return focused_; }

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  std::shared_ptr<UrlOpener> opener_;
  unsigned unopenedLinks_ = 0;
  std::string lastUnopenedLink_;
  bool quitRequested_ = false;
  bool focused_ = true;
  std::map<int, FocusListener> focusListeners_;
  int nextFocusListener_ = 0;
};

// $XDG_DATA_HOME/courier-town, else ~/.local/share/courier-town.
std::filesystem::path defaultDataFolder();
// $XDG_STATE_HOME/courier-town, else ~/.local/state/courier-town: the log and crash reports.
std::filesystem::path defaultStateFolder();

}  // namespace ct
