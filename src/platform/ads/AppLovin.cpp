/*
 * Takes one interstitial from preload to display: a fill request sets preloaded_, and an accepted
 * show uses it up. Outcomes go through send to the named listener. Callbacks hold weak pointers,
 * so a late answer to a destroyed object does nothing.
 */
#include "platform/ads/AppLovin.h"

#include "platform/ads/AdSimulator.h"

namespace ct::applovin {

void AppLovin::InitializeSdk() {
  if (!sdkKey_.empty()) initialized_ = true;
}

void AppLovin::send(std::string event) {
  std::weak_ptr<AppLovin> weak = weak_from_this();
  sim_.deliver([weak, event = std::move(event)] {
    auto self = weak.lock();
    // The sink and name are read at delivery, so a listener set after the event was sent still
    // receives it.
    if (self && self->sink_ && !self->listenerName_.empty()) self->sink_(self->listenerName_, event);
  });
}

void AppLovin::PreloadInterstitial() {
  if (!initialized_ || loading_ || preloaded_) return;
  loading_ = true;
  std::weak_ptr<AppLovin> weak = weak_from_this();
  sim_.requestFill(AdNetwork::AppLovin, AdFormat::Interstitial, [weak](bool filled) {
    auto self = weak.lock();
    if (!self) return;
    self->loading_ = false;
    self->preloaded_ = filled;
    self->send(filled ? "LOADEDINTER" : "LOADINTERFAILED");
  });
}

void AppLovin::ShowInterstitial() {
  if (!preloaded_) return;
  FullScreenAd ad;
  ad.network = AdNetwork::AppLovin;
  ad.format = AdFormat::Interstitial;
  ad.length = sim_.behaviour(AdNetwork::AppLovin, AdFormat::Interstitial).length;
  ad.closeAfter = sim_.closeAfter();
  std::weak_ptr<AppLovin> weak = weak_from_this();
  ad.onClosed = [weak](bool) {
    if (auto self = weak.lock()) self->send("HIDDENINTER");
  };
  // A refused show leaves preloaded_ set, so the advert can be tried again.
  if (!sim_.screen().show(std::move(ad))) return;
  preloaded_ = false;
  send("DISPLAYEDINTER");
}

}  // namespace ct::applovin
