#pragma once
#include <filesystem>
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
  void setUrlOpener(std::shared_ptr<UrlOpener> opener) { opener_ = std::move(opener); }

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  std::shared_ptr<UrlOpener> opener_;
  bool quitRequested_ = false;
};

// $XDG_DATA_HOME/courier-town, else ~/.local/share/courier-town.
std::filesystem::path defaultDataFolder();

}  // namespace ct
