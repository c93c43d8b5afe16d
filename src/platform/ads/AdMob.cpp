/*
 * Implements the interstitial, rewarded and banner objects on top of AdSimulator. Loads share one
 * helper that checks the ad unit, asks for a fill and hands the answer to the advert; a
 * full-screen Show places a FullScreenAd on the simulator's screen and turns its end and close
 * into events. Queued callbacks hold weak pointers, so the adverts must be owned by a shared_ptr:
 * without one weak_from_this is empty and no event arrives. A generation counter in each advert
 * tells the latest load from older ones.
 */
#include "platform/ads/AdMob.h"

#include <cctype>

#include "platform/ads/AdSimulator.h"

namespace ct::admob {
namespace {

constexpr std::string_view kPrefix = "ca-app-pub-";
constexpr std::string_view kTestPublisher = "ca-app-pub-3940256099942544/";
constexpr float kSmartBannerHeight = 60.0f;

// True for an empty string too; isValidAdUnit rules that out by checking the length first. The
// cast is needed because isdigit is undefined for negative char values.
bool digits(std::string_view s) {
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// An advert's callbacks are dropped once it is released; the rewarded video is never destroyed.
template <class Ad>
bool gone(const Ad& ad) {
  if constexpr (requires { ad.destroyed(); })
    return ad.destroyed();
  else
    return false;
}

// Runs `f` on the advert at the simulator's next delivery, if it is still there then.
template <class Ad, class F>
void later(AdSimulator& sim, std::weak_ptr<Ad> weak, F f) {
  // The weak pointer keeps a queued callback from prolonging the advert's life, while the locked
  // one keeps the advert alive as `f` runs.
  sim.deliver([weak = std::move(weak), f = std::move(f)] {
    if (auto self = weak.lock(); self && !gone(*self)) f(*self);
  });
}

// A malformed ad unit fails at the next delivery; otherwise the network's answer reaches the
// advert's handlers when `take` accepts it (it refuses the answer to an older load).
template <class Ad, class Take>
void load(AdSimulator& sim, AdFormat format, const std::string& unit, std::weak_ptr<Ad> weak, Take take) {
  // `take` is not called on this path, but the caller raised its generation while building it, so
  // the answer to an earlier load still pending is dropped as well.
  if (!isValidAdUnit(unit)) {
    later(sim, std::move(weak),
          [message = invalidAdUnitMessage(unit)](Ad& self) { self.OnAdFailedToLoad.raise(message); });
    return;
  }
  sim.requestFill(
      AdNetwork::AdMob, format,
      [weak = std::move(weak), take = std::move(take)](bool filled) {
        auto self = weak.lock();
        // `take` runs before the events, so a handler of OnAdLoaded already finds IsLoaded() true
        // and may call Show at once.
        if (!self || gone(*self) || !take(*self, filled)) return;
        if (filled)
          self->OnAdLoaded.raise();
        else
          self->OnAdFailedToLoad.raise("No fill");
      },
      isTestAdUnit(unit));
}

// The full-screen advert a Show puts up for the unit, its length as the network plays them.
FullScreenAd fullScreen(AdSimulator& sim, AdFormat format, const std::string& unit) {
  FullScreenAd ad;
  ad.network = AdNetwork::AdMob;
  ad.format = format;
  ad.test = isTestAdUnit(unit);
  ad.length = sim.behaviour(AdNetwork::AdMob, format).length;
  ad.closeAfter = sim.closeAfter();
  return ad;
}

}  // namespace

bool isValidAdUnit(std::string_view unit) {
  // The total is 11 + 16 + 1 + 10 = 38 characters. Checking it first makes the fixed offsets below
  // valid: the 27 characters after the prefix have the slash at index 16.
  if (unit.size() != kPrefix.size() + 16 + 1 + 10 || unit.substr(0, kPrefix.size()) != kPrefix) return false;
  auto rest = unit.substr(kPrefix.size());
  return digits(rest.substr(0, 16)) && rest[16] == '/' && digits(rest.substr(17));
}

bool isTestAdUnit(std::string_view unit) { return isValidAdUnit(unit) && unit.starts_with(kTestPublisher); }

std::string invalidAdUnitMessage(std::string_view unit) {
  return "Invalid ad unit id \"" + std::string(unit) + "\": expected ca-app-pub- followed by 16 digits, / and 10 digits";
}

void InterstitialAd::LoadAd(const AdRequest& request) {
  if (destroyed_) return;
  lastRequest_ = request;
  // A new load gives up an advert that was ready, so IsLoaded() stays false until the new answer
  // comes.
  loaded_ = false;
  load(sim_, AdFormat::Interstitial, unit_, weak_from_this(),
       [generation = ++generation_](InterstitialAd& self, bool filled) {
         // Two quick loads get generations 1 and 2; when the answer to 1 arrives, generation_ is
         // 2, so it changes nothing and raises no event.
         if (generation != self.generation_) return false;
         self.loaded_ = filled;
         return true;
       });
}

void InterstitialAd::Show() {
  if (!IsLoaded()) return;
  std::weak_ptr<InterstitialAd> weak = weak_from_this();
  FullScreenAd ad = fullScreen(sim_, AdFormat::Interstitial, unit_);
  ad.onClosed = [sim = &sim_, weak](bool) { later(*sim, weak, [](InterstitialAd& self) { self.OnAdClosed.raise(); }); };
  // The screen refuses while another full-screen advert is up. loaded_ is then still true, so this
  // advert can be shown later without a new load.
  if (!sim_.screen().show(std::move(ad))) return;
  loaded_ = false;
  // Raised through the simulator, so handlers run after Show has returned and not inside it.
  later(sim_, weak, [](InterstitialAd& self) { self.OnAdOpening.raise(); });
}

void InterstitialAd::Destroy() {
  destroyed_ = true;
  loaded_ = false;
}

void RewardBasedVideoAd::LoadAd(const AdRequest& request, std::string adUnitId) {
  lastRequest_ = request;
  unit_ = std::move(adUnitId);
  loaded_ = false;
  load(sim_, AdFormat::Rewarded, unit_, weak_from_this(),
       [generation = ++generation_](RewardBasedVideoAd& self, bool filled) {
         if (generation != self.generation_) return false;
         self.loaded_ = filled;
         return true;
       });
}

void RewardBasedVideoAd::Show() {
  if (!loaded_) return;
  std::weak_ptr<RewardBasedVideoAd> weak = weak_from_this();
  FullScreenAd ad = fullScreen(sim_, AdFormat::Rewarded, unit_);
  // The reward is queued when the video has played to its end. A rewarded advert can't be closed
  // before that, and fullScreen leaves skippable false, so the reward is queued ahead of
  // OnAdClosed.
  ad.onEnded = [sim = &sim_, weak] {
    later(*sim, weak, [](RewardBasedVideoAd& self) { self.OnAdRewarded.raise("coins", 1.0); });
  };
  ad.onClosed = [sim = &sim_, weak](bool) {
    later(*sim, weak, [](RewardBasedVideoAd& self) { self.OnAdClosed.raise(); });
  };
  if (!sim_.screen().show(std::move(ad))) return;
  loaded_ = false;
  // Both events share one delivery, which fixes their order.
  later(sim_, weak, [](RewardBasedVideoAd& self) {
    self.OnAdOpening.raise();
    self.OnAdStarted.raise();
  });
}

// Registers the strip on the screen straight away, but it stays unloaded, and so out of the
// visible count, until a load fills.
BannerView::BannerView(AdSimulator& sim, std::string adUnitId, AdSize size, AdPosition position, int x, int y)
    : sim_(sim), unit_(std::move(adUnitId)), size_(size) {
  BannerStrip strip;
  strip.network = AdNetwork::AdMob;
  strip.test = isTestAdUnit(unit_);
  if (size.smart) {
    strip.width = 1280;
    strip.height = kSmartBannerHeight;
  } else {
    strip.width = static_cast<float>(size.width);
    strip.height = static_cast<float>(size.height);
  }
  // A 320x50 banner at the bottom lands at x = (1280 - 320) / 2 = 480 and y = 720 - 50 = 670; a
  // smart one lands at x = 0 and y = 660.
  switch (position) {
    case AdPosition::Top:
      strip.x = (1280 - strip.width) / 2;
      strip.y = 0;
      break;
    case AdPosition::Bottom:
      strip.x = (1280 - strip.width) / 2;
      strip.y = 720 - strip.height;
      break;
    case AdPosition::Custom:
      strip.x = static_cast<float>(x);
      strip.y = static_cast<float>(y);
      break;
  }
  strip_ = sim_.screen().addBanner(strip);
}

BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd(const AdRequest&) {
  if (destroyed_) return;
  load(sim_, AdFormat::Banner, unit_, weak_from_this(), [generation = ++generation_](BannerView& self, bool filled) {
    if (generation != self.generation_) return false;
    // A load that does not fill also clears the flag of a strip that was showing. Visibility is
    // kept apart, so a Hide made before the answer still holds after it.
    if (auto* strip = self.sim_.screen().banner(self.strip_)) strip->loaded = filled;
    return true;
  });
}

// Does nothing after Destroy: strip_ is then 0, and the screen numbers its strips from 1.
void BannerView::Show() {
  if (auto* strip = sim_.screen().banner(strip_)) strip->visible = true;
}

void BannerView::Hide() {
  if (auto* strip = sim_.screen().banner(strip_)) strip->visible = false;
}

// The destructor calls this again, so a second call has to be harmless.
void BannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  sim_.screen().removeBanner(strip_);
  strip_ = 0;
}

}  // namespace ct::admob
