#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ct {
class AdSimulator;
}

// The AppLovin SDK as the game uses it, served by the simulator: one process-wide object
// (AdSimulator::appLovin). Its events go to a listener named by object, as messages
// "LOADEDINTER", "LOADINTERFAILED", "DISPLAYEDINTER", "HIDDENINTER".
namespace ct::applovin {

class AppLovin : public std::enable_shared_from_this<AppLovin> {
 public:
  using Listener = std::function<void(const std::string& objectName, const std::string& event)>;

  explicit AppLovin(AdSimulator& sim) : sim_(sim) {}

  void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
  // Without an SDK key the SDK stays uninitialised and preloads nothing.
  void InitializeSdk();
  bool initialized() const { return initialized_; }
  void SetUnityAdListener(std::string objectName) { listenerName_ = std::move(objectName); }
  const std::string& listenerName() const { return listenerName_; }
  // Where the named object's messages are handed (the game's side of the message bus).
  void setMessageSink(Listener sink) { sink_ = std::move(sink); }

  // The default zone.
  void PreloadInterstitial();
  bool HasPreloadedInterstitial() const { return preloaded_; }
  void ShowInterstitial();

 private:
  void send(std::string event);
  AdSimulator& sim_;
  std::string sdkKey_, listenerName_;
  Listener sink_;
  bool initialized_ = false, loading_ = false, preloaded_ = false;
};

}  // namespace ct::applovin
