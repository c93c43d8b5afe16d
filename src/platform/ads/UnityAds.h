#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ct {
class AdSimulator;
}

// The Unity Ads SDK as the game uses it, served by the simulator: one process-wide
// service (AdSimulator::unityAds) with placements that load on their own once initialised.
namespace ct::unityads {

enum class ShowResult { Finished, Skipped, Failed };

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class Advertisement : public std::enable_shared_from_this<Advertisement> {
 public:
  static constexpr std::string_view kDefaultPlacement = "video";
  static constexpr std::string_view kRewardedPlacement = "rewardedVideo";

  explicit Advertisement(AdSimulator& sim) : sim_(sim) {}

  // An empty game id leaves the service uninitialised: no placement is ever ready.
  void Initialize(std::string gameId, bool testMode);
  bool isInitialized() const { return initialized_; }
  bool testMode() const { return testMode_; }
  const std::string& gameId() const { return gameId_; }

  // MetaData: category, key, value ("gdpr", "consent", "true").
  void SetMetaData(const std::string& category, const std::string& key, const std::string& value);
  std::string metaData(const std::string& category, const std::string& key) const;

  bool IsReady() const { return IsReady(kDefaultPlacement); }
  bool IsReady(std::string_view placement) const;
  void Show() { Show(kDefaultPlacement, {}); }
  void Show(std::string_view placement, ShowOptions options);

 private:
  struct Placement {
    bool ready = false, loading = false;
  };
  void load(const std::string& placement);

  AdSimulator& sim_;
  std::string gameId_;
  bool initialized_ = false, testMode_ = false;
  std::map<std::string, std::string> metaData_;
  std::map<std::string, Placement, std::less<>> placements_;
};

}  // namespace ct::unityads
