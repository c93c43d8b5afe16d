#pragma once
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/AdsTypes.h"
#include "runtime/Component.h"

namespace ct {

class AdSimulator;
class AdmobBanner;
class AdmobInit;
class AdmobrewardedInit;
class ApplovinInit;
class ChartboostInit;
class FacebookInit;
class FacebookReward;
class UnityInit;
class Vungle_Ads;
class VungleRewarded_Ads;

// The advert mediator: one per process, it survives scene changes. It keeps each
// placement's network orders and the networks' identifiers, owns one adapter per network,
// walks the orders for the screens' requests and relays the end of a rewarded video.
class AdsSequence : public Behaviour<AdsSequence> {
 public:
  static AdsSequence* instance;
  static bool Internet_Available;

  // The reward event: the handler list is swapped whole with compare-and-swap, so
  // subscribing is safe from any thread. Returns the id to unsubscribe with.
  using RewardHandler = std::function<void()>;
  static int subscribeRewardedVideoAdCompleted(RewardHandler handler);
  static void unsubscribeRewardedVideoAdCompleted(int id);
  static void onRewardedVideoAdCompleted();
  static std::size_t rewardedVideoAdCompletedHandlers();
  // How many rewarded videos the requests of this run have put on screen; the reward event
  // belongs to the latest of them.
  static int rewardedVideosShown();
  // Class-wide state back to process start (tests run many processes' worth in one).
  static void resetClassState();

  AdsSequence();
  ~AdsSequence() override;
  AdsSequence(const AdsSequence& other);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus);

  // Requests from the screens.
  void ShowInterstitialAds(int S_no);
  void ShowRewardedAds(int i);
  void LoadRewarded();
  void ShowBannerAds(int i);
  void DestroyBannerAds();
  void NativeDestroy();
  void ShowNativeAds(int) {}
  bool IsRewardedVideoAvailable(int) const { return false; }

  // Configuration, from the reader.
  void InspectorInterstitialAdsInit(const std::vector<std::string>& adsName, int index);
  void InspectorRewardAdsInit(const std::vector<std::string>& adsName, int index);
  void InspectorNativeAdsInit(const std::vector<std::string>& adsName, int index);
  void AdsIdsInit(const AdIdSlots& id);
  void ApiLevel(const std::string& value);
  void bannerData(const std::vector<std::string>& bannerValues);
  void InspectorInterstitialAdsInit_Withoutnet();
  void InspectorRewardAdsInit_Withoutnet();
  void InspectorNativeAdsInit_Withoutnet();
  void AdsIdsInit_withoutNet();

  bool Test_Ads = false;
  std::array<AdScene, 5> scenesArray;
  AdNetworkIDs AdIdList;
  std::array<int, 10> sceneNumb{};
  std::array<int, 10> Sub_scene{};
  bool SneAssign = false;
  int k = 0;
  std::string version;
  int apiLevel = 0;
  int apiLevelXml = 30;
  std::optional<std::vector<std::string>> BannerValus;

  std::unique_ptr<AdmobBanner> admobBanner;
  std::unique_ptr<AdmobInit> admob;
  std::unique_ptr<UnityInit> unity;
  std::unique_ptr<ApplovinInit> applovin;
  std::unique_ptr<FacebookInit> fb;
  std::unique_ptr<FacebookReward> fbRewarded;
  std::unique_ptr<AdmobrewardedInit> admobrewarded;
  std::unique_ptr<ChartboostInit> CBinit;
  std::unique_ptr<Vungle_Ads> vungle_init;
  std::unique_ptr<VungleRewarded_Ads> vungle_reward;

  // The API level in an operating-system description: the three characters after its
  // first "-", white space around allowed; 0 when unreadable.
  static int apiLevelOf(const std::string& description);

 private:
  bool adaptersReady() const { return admob != nullptr; }
  void initialiseNetworks();
  std::shared_ptr<AdSimulator> sim_;
  int focusListener_ = 0;
};

}  // namespace ct
