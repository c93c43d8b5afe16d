/*
 * Decides which advert network answers a screen's request. Awake claims the single instance and
 * fetches the simulator, Start builds the adapters, and the configuration methods fill scenesArray
 * with an ordered network list for each placement. A show request walks its list until an adapter
 * reports success; before Start it does nothing. A finished rewarded video comes back through
 * onRewardedVideoAdCompleted, which calls the subscribers.
 */
#include "game/ads/AdsSequence.h"

#include <chrono>
#include <set>

#include "game/ads/AdmobBanner.h"
#include "game/ads/AdapterSupport.h"
#include "game/ads/AdmobInit.h"
#include "game/ads/AdmobrewardedInit.h"
#include "game/ads/ApplovinInit.h"
#include "game/ads/ConfigValues.h"
#include "game/ads/FacebookInit.h"
#include "game/ads/InertAdapters.h"
#include "game/ads/UnityInit.h"
#include "game/ads/adAvailable.h"
#include "game/promo/Promo_Image.h"
#include "platform/ads/AdSimulator.h"
#include "platform/notifications/Notification.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/PrintableText.h"
#include "runtime/SavedSettings.h"

namespace ct {
namespace {

struct RewardHandlers {
  std::vector<std::pair<int, AdsSequence::RewardHandler>> list;
};
// A published list is not modified again; changes publish a new one. A reader can therefore walk
// its snapshot without a lock.
std::atomic<std::shared_ptr<const RewardHandlers>> rewardHandlers{std::make_shared<const RewardHandlers>()};
std::atomic<int> nextRewardHandler{0};
std::atomic<int> rewardedShown{0};

// The network an interstitial entry asks: values without a member of their own go to AdMob.
int interstitialNetworkOf(int value) {
  // Must agree with the switch in ShowInterstitialAds, whose default case also asks AdMob. An
  // out-of-range value and ADMOBINTERSTITIAL thus count as one network and are asked once a
  // request.
  return value >= FACEBOOKINTERSTITIAL && value <= INTERSTITIAL_CROSSPROMO
             ? value
             : ADMOBINTERSTITIAL;
}

// A failed exchange loads the newer list into current and the change runs again on a fresh copy.
// The change may therefore run several times and must touch nothing but the list it is given; that
// is why the subscriber id is drawn beforehand.
template <class Change>
void swapHandlers(Change change) {
  auto current = rewardHandlers.load();
  for (;;) {
    auto next = std::make_shared<RewardHandlers>(*current);
    change(next->list);
    if (rewardHandlers.compare_exchange_weak(current, std::shared_ptr<const RewardHandlers>(std::move(next)))) return;
  }
}

constexpr std::chrono::hours kComeBackAfter{2};

}  // namespace

AdsSequence* AdsSequence::instance = nullptr;
bool AdsSequence::Internet_Available = false;

int AdsSequence::subscribeRewardedVideoAdCompleted(RewardHandler handler) {
  const int id = ++nextRewardHandler;
  swapHandlers([&](auto& list) { list.emplace_back(id, handler); });
  return id;
}

void AdsSequence::unsubscribeRewardedVideoAdCompleted(int id) {
  swapHandlers([id](auto& list) { std::erase_if(list, [id](const auto& h) { return h.first == id; }); });
}

void AdsSequence::onRewardedVideoAdCompleted() {
  // The snapshot stays alive for the whole loop, so a handler may subscribe or unsubscribe here.
  // The change takes effect from the next event; a handler removed during this one can still be
  // called.
  auto handlers = rewardHandlers.load();
  for (const auto& [id, handler] : handlers->list) handler();
}

std::size_t AdsSequence::rewardedVideoAdCompletedHandlers() { return rewardHandlers.load()->list.size(); }

int AdsSequence::rewardedVideosShown() { return rewardedShown.load(); }

// nextRewardHandler keeps counting, so an id left over from before the reset cannot unsubscribe a
// later handler.
void AdsSequence::resetClassState() {
  instance = nullptr;
  Internet_Available = false;
  rewardHandlers.store(std::make_shared<const RewardHandlers>());
  rewardedShown.store(0);
  adAvailable::reset();
}

AdsSequence::AdsSequence() = default;
AdsSequence::~AdsSequence() = default;
// The adapters are uniquely owned and the focus listener belongs to one object, so a copy starts
// without them and without the placement orders.
AdsSequence::AdsSequence(const AdsSequence& other)
    : Behaviour<AdsSequence>(other), Test_Ads(other.Test_Ads), AdIdList(other.AdIdList) {}

// For "API-29 (x)" the three characters are "29 ", which reads as 29. "API-9" has fewer than three
// after the dash and gives 0.
int AdsSequence::apiLevelOf(const std::string& description) {
  const auto dash = description.find('-');
  if (dash == std::string::npos || description.size() - dash - 1 < 3) return 0;
  return ads::parseInteger(std::string_view(description).substr(dash + 1, 3)).value_or(0);
}

void AdsSequence::Awake() {
  if (instance && instance != this) {
    engine().Destroy(gameObject());
    return;
  }
  instance = this;
  engine().DontDestroyOnLoad(gameObject());
  scenesArray = {};
  sceneNumb.fill(0);
  Sub_scene.fill(0);
  version = engine().application().operatingSystem();
  Log::info(version);
  apiLevel = apiLevelOf(version);
  Log::info("Version " + std::to_string(apiLevel));
  sim_ = engine().services().shared<AdSimulator>();
  focusListener_ = engine().application().addFocusListener([this](bool focus) { OnApplicationFocus(focus); });
}

void AdsSequence::Start() {
  // A duplicate turned away in Awake must not build a second set of adapters.
  if (instance != this) return;
  admobBanner = std::make_unique<AdmobBanner>(sim_);
  admob = std::make_unique<AdmobInit>(sim_);
  unity = std::make_unique<UnityInit>(sim_);
  applovin = std::make_unique<ApplovinInit>(sim_);
  fb = std::make_unique<FacebookInit>(sim_);
  fbRewarded = std::make_unique<FacebookReward>(sim_);
  admobrewarded = std::make_unique<AdmobrewardedInit>(sim_);
  CBinit = std::make_unique<ChartboostInit>();
  vungle_init = std::make_unique<Vungle_Ads>();
  vungle_reward = std::make_unique<VungleRewarded_Ads>();
  // -1 matches no placement, so the first request for each starts at entry 0. With the 0 left by
  // Awake, placement 0 would look already asked and start at its second entry.
  sceneNumb.fill(-1);
  Sub_scene.fill(-1);
  Log::info("Start");
}

// The networks live on the unscaled clock: adverts play on while the game is paused.
void AdsSequence::Update() {
  if (instance == this && sim_) sim_->advanceTo(engine().time().unscaledTime);
}

void AdsSequence::OnDestroy() {
  if (focusListener_) engine().application().removeFocusListener(focusListener_);
  // A duplicate's destruction must leave the surviving instance registered.
  if (instance == this) instance = nullptr;
}

void AdsSequence::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) return;
  auto* notifications = engine().services().get<NotificationScheduler>();
  if (!notifications) return;
  // Clearing first keeps repeated focus losses from piling up reminders; the two hours count from
  // the latest loss.
  notifications->cancelAll();
  NotificationRequest request;
  request.id = "come_back";
  request.title = engine().application().productName;
  request.text = "Open Our App";
  request.delay = kComeBackAfter;
  request.largeIcon = "icon_0";
  request.customData = "Opened from Notification";
  notifications->schedule(request);
}

void AdsSequence::ShowInterstitialAds(int S_no) {
  if (S_no < 0 || S_no > 4 || !adaptersReady()) return;
  const auto& held = scenesArray[static_cast<std::size_t>(S_no)].interstialScene.interstitialAndVideoDetails;
  if (!held) return;
  // The copy keeps the walk on one list even if a call made from the loop replaces the placement's
  // order.
  const std::vector<int> L = *held;
  const int length = static_cast<int>(L.size());
  auto& position = Sub_scene[static_cast<std::size_t>(S_no)];
  auto& visited = sceneNumb[static_cast<std::size_t>(S_no)];
  SneAssign = true;
  std::set<int> asked;
  try {
    for (int i = 0; i < length;) {
      // A repeated request starts one past where the last one ended, wrapping at the end.
      if (visited == S_no && SneAssign) {
        // With three entries, a last position of 0 starts this request at 1, tries 1 and 2 and
        // stops without returning to 0; a last position of 2 starts at 0. SneAssign allows this
        // jump once a request. During a placement's first request it happens at the second entry,
        // where it yields the index the loop had already reached.
        position += 1;
        if (position >= length) position = 0;
        i = position;
        SneAssign = false;
      }
      k = L[static_cast<std::size_t>(i)];
      visited = S_no;
      // Stored before the duplicate check, so skipped entries also move the point where the next
      // request resumes.
      position = i;
      bool shown = false;
      // A network that already answered "not shown" in this request is not asked again: each
      // ask of an empty network starts another load.
      if (!asked.insert(interstitialNetworkOf(k)).second) {
        ++i;
        continue;
      }
      switch (k) {
        case FACEBOOKINTERSTITIAL:
          shown = fb->ShowInterstitial();
          break;
        case UNITYADS:
          // Unity is asked only below the configured limit: with the default of 30, level 29 asks
          // and level 30 moves on. An unreadable level is 0 and also asks.
          shown = apiLevel < apiLevelXml && unity->Show();
          break;
        case ADMOBINTERSTITIAL:
          shown = admob->ShowAdmob();
          break;
        case APPLOVININTERSTITIAL:
          shown = applovin->ShowInterstitial();
          break;
        case CHARTBOOST:
        // These two count as "not shown" without a call to their adapters, so the walk goes on.
        case VUNGLEINTERSTITIAL:
          break;
        case INTERSTITIAL_CROSSPROMO:
          // The throw leaves the loop, so the networks after this entry are not asked.
          if (!Promo_Image::ins) throw AdFailure("no promotion image");
          shown = Promo_Image::ins->showPopUp(1);
          break;
        default:
          shown = admob->ShowAdmob();
          break;
      }
      if (shown) return;
      ++i;
    }
  } catch (const std::exception&) {
    // A network that was never initialised ends the request; nothing reaches the player.
  }
}

// Unlike interstitials, every request starts at the first entry, so the list order is a fixed
// priority.
void AdsSequence::ShowRewardedAds(int i) {
  if (i < 0 || i > 4 || !adaptersReady()) return;
  const auto& held = scenesArray[static_cast<std::size_t>(i)].rewardedScene.RewardedVideoDetails;
  if (!held) return;
  const std::vector<int> R = *held;
  std::set<int> asked;
  try {
    for (int value : R) {
      if (!asked.insert(value).second) continue;
      bool shown = false;
      switch (value) {
        case FACEBOOKREWARDED:
          shown = fbRewarded->ShowReward();
          break;
        case ADMOBREWARDEDVIDEO:
          shown = admobrewarded->ShowAdmob();
          break;
        case UNITYADSREWARDEDVIDEO:
          shown = apiLevel < apiLevelXml && unity->ShowRewardedAd("rewardedVideo");
          break;
        default:
          break;
      }
      if (shown) {
        // Counted only once an adapter reports a video shown, so a request that finds nothing
        // leaves the number unchanged.
        ++rewardedShown;
        return;
      }
    }
  } catch (const std::exception&) {
  }
}

void AdsSequence::LoadRewarded() {
  if (!adaptersReady()) return;
  // Only placement 3 is looked at, the one InspectorRewardAdsInit_Withoutnet fills. A network is
  // reloaded only when its last recorded state is "Failed".
  const auto& held = scenesArray[3].rewardedScene.RewardedVideoDetails;
  if (!held) return;
  const std::vector<int> R = *held;
  try {
    for (int value : R) {
      if (value == FACEBOOKREWARDED && adAvailable::FbRewardLoaded == "Failed") fbRewarded->Loadreward();
      if (value == ADMOBREWARDEDVIDEO && adAvailable::AdmobRewardLoaded == "Failed") admobrewarded->Loadreward();
      if (value == UNITYADSREWARDEDVIDEO && adAvailable::UnityRewardLoaded == "Failed") unity->Loadreward();
    }
  } catch (const std::exception&) {
  }
}

void AdsSequence::ShowBannerAds(int i) {
  if (!adaptersReady()) return;
  // Slot 2 is the banner unit that saveIdentifiers stored. It comes from the settings rather than
  // AdIdList, so an id saved by an earlier run serves too.
  const std::string unit = engine().settings().GetString("ID_2");
  try {
    if (i == 0) {
      Log::info(printable(unit));
      // Without configured banner values the optional is empty and RequestBanner uses its default
      // size and place.
      admobBanner->RequestBanner(unit, BannerValus);
    } else if (i == 1) {
      admobBanner->RequestBannerLoding(unit);
    }
  } catch (const std::exception&) {
  }
}

void AdsSequence::DestroyBannerAds() {
  if (admobBanner) admobBanner->DestroyBanner();
}

void AdsSequence::NativeDestroy() {
  if (Promo_Image::ins) Promo_Image::ins->destroyPromo();
  if (instance && instance->admobBanner) instance->admobBanner->DestroyBanner();
}

}  // namespace ct
