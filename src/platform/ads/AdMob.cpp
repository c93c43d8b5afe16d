#include "platform/ads/AdMob.h"

#include <cctype>

#include "platform/ads/AdSimulator.h"

namespace ct::admob {
namespace {

constexpr std::string_view kPrefix = "ca-app-pub-";
constexpr std::string_view kTestPublisher = "ca-app-pub-3940256099942544/";
constexpr float kSmartBannerHeight = 60.0f;

bool digits(std::string_view s) {
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

bool isValidAdUnit(std::string_view unit) {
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
  loaded_ = false;
  const int generation = ++generation_;
  std::weak_ptr<InterstitialAd> weak = weak_from_this();
  if (!isValidAdUnit(unit_)) {
    sim_.deliver([weak, message = invalidAdUnitMessage(unit_)] {
      if (auto self = weak.lock(); self && !self->destroyed_) self->OnAdFailedToLoad.raise(message);
    });
    return;
  }
  sim_.requestFill(
      AdNetwork::AdMob, AdFormat::Interstitial,
      [weak, generation](bool filled) {
        auto self = weak.lock();
        if (!self || self->destroyed_ || generation != self->generation_) return;
        self->loaded_ = filled;
        if (filled)
          self->OnAdLoaded.raise();
        else
          self->OnAdFailedToLoad.raise("No fill");
      },
      isTestAdUnit(unit_));
}

void InterstitialAd::Show() {
  if (!IsLoaded()) return;
  std::weak_ptr<InterstitialAd> weak = weak_from_this();
  FullScreenAd ad;
  ad.network = AdNetwork::AdMob;
  ad.format = AdFormat::Interstitial;
  ad.test = isTestAdUnit(unit_);
  ad.length = sim_.behaviour(AdNetwork::AdMob, AdFormat::Interstitial).length;
  ad.closeAfter = sim_.closeAfter();
  ad.onClosed = [sim = &sim_, weak](bool) {
    sim->deliver([weak] {
      if (auto self = weak.lock(); self && !self->destroyed_) self->OnAdClosed.raise();
    });
  };
  if (!sim_.screen().show(std::move(ad))) return;
  loaded_ = false;
  sim_.deliver([weak] {
    if (auto self = weak.lock(); self && !self->destroyed_) self->OnAdOpening.raise();
  });
}

void InterstitialAd::Destroy() {
  destroyed_ = true;
  loaded_ = false;
}

void RewardBasedVideoAd::LoadAd(const AdRequest& request, std::string adUnitId) {
  lastRequest_ = request;
  unit_ = std::move(adUnitId);
  loaded_ = false;
  const int generation = ++generation_;
  std::weak_ptr<RewardBasedVideoAd> weak = weak_from_this();
  if (!isValidAdUnit(unit_)) {
    sim_.deliver([weak, message = invalidAdUnitMessage(unit_)] {
      if (auto self = weak.lock()) self->OnAdFailedToLoad.raise(message);
    });
    return;
  }
  sim_.requestFill(
      AdNetwork::AdMob, AdFormat::Rewarded,
      [weak, generation](bool filled) {
        auto self = weak.lock();
        if (!self || generation != self->generation_) return;
        self->loaded_ = filled;
        if (filled)
          self->OnAdLoaded.raise();
        else
          self->OnAdFailedToLoad.raise("No fill");
      },
      isTestAdUnit(unit_));
}

void RewardBasedVideoAd::Show() {
  if (!loaded_) return;
  std::weak_ptr<RewardBasedVideoAd> weak = weak_from_this();
  FullScreenAd ad;
  ad.network = AdNetwork::AdMob;
  ad.format = AdFormat::Rewarded;
  ad.test = isTestAdUnit(unit_);
  ad.length = sim_.behaviour(AdNetwork::AdMob, AdFormat::Rewarded).length;
  ad.closeAfter = sim_.closeAfter();
  ad.onEnded = [sim = &sim_, weak] {
    sim->deliver([weak] {
      if (auto self = weak.lock()) self->OnAdRewarded.raise("coins", 1.0);
    });
  };
  ad.onClosed = [sim = &sim_, weak](bool) {
    sim->deliver([weak] {
      if (auto self = weak.lock()) self->OnAdClosed.raise();
    });
  };
  if (!sim_.screen().show(std::move(ad))) return;
  loaded_ = false;
  sim_.deliver([weak] {
    if (auto self = weak.lock()) {
      self->OnAdOpening.raise();
      self->OnAdStarted.raise();
    }
  });
}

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
  const int generation = ++generation_;
  std::weak_ptr<BannerView> weak = weak_from_this();
  if (!isValidAdUnit(unit_)) {
    sim_.deliver([weak, message = invalidAdUnitMessage(unit_)] {
      if (auto self = weak.lock(); self && !self->destroyed_) self->OnAdFailedToLoad.raise(message);
    });
    return;
  }
  sim_.requestFill(
      AdNetwork::AdMob, AdFormat::Banner,
      [weak, generation](bool filled) {
        auto self = weak.lock();
        if (!self || self->destroyed_ || generation != self->generation_) return;
        if (auto* strip = self->sim_.screen().banner(self->strip_)) strip->loaded = filled;
        if (filled)
          self->OnAdLoaded.raise();
        else
          self->OnAdFailedToLoad.raise("No fill");
      },
      isTestAdUnit(unit_));
}

void BannerView::Show() {
  if (auto* strip = sim_.screen().banner(strip_)) strip->visible = true;
}

void BannerView::Hide() {
  if (auto* strip = sim_.screen().banner(strip_)) strip->visible = false;
}

void BannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  sim_.screen().removeBanner(strip_);
  strip_ = 0;
}

}  // namespace ct::admob
