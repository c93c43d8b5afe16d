/*
 * Drives one advert object through load, show and dispose, with four flags deciding which step may
 * run. A fill request sets loaded_, an accepted show turns it into shown_, and disposal silences
 * whatever is still queued. Events are raised from simulator callbacks, which check that the
 * object still exists and is not disposed.
 */
#include "platform/ads/AudienceNetwork.h"

#include "platform/ads/AdSimulator.h"

namespace ct::audience {

bool isTestPlacement(std::string_view placementId) { return placementId.ends_with("#YOUR_PLACEMENT_ID"); }

void AudienceAd::post(AdEvent<> AudienceAd::*event) {
  std::weak_ptr<AudienceAd> weak = weak_from_this();
  sim_.deliver([weak, event] {
    if (auto self = weak.lock(); self && !self->disposed_) (self.get()->*event).raise();
  });
}

void AudienceAd::LoadAd() {
  // shown_ is never cleared, so a shown object cannot load again; after a failed fill it can.
  if (disposed_ || loading_ || loaded_ || shown_) return;
  std::weak_ptr<AudienceAd> weak = weak_from_this();
  // loading_ stays false here, so another call reports the failure again.
  if (placement_.empty()) {
    sim_.deliver([weak] {
      if (auto self = weak.lock(); self && !self->disposed_) self->DidFailWithError.raise("Invalid placement id");
    });
    return;
  }
  loading_ = true;
  sim_.requestFill(
      AdNetwork::AudienceNetwork, format_,
      [weak](bool filled) {
        auto self = weak.lock();
        if (!self || self->disposed_) return;
        self->loading_ = false;
        self->loaded_ = filled;
        if (filled)
          self->DidLoad.raise();
        else
          self->DidFailWithError.raise("No fill");
      },
      isTestPlacement(placement_));
}

bool AudienceAd::Show() {
  if (!IsValid()) return false;
  FullScreenAd ad;
  ad.network = AdNetwork::AudienceNetwork;
  ad.format = format_;
  ad.test = isTestPlacement(placement_);
  ad.length = sim_.behaviour(AdNetwork::AudienceNetwork, format_).length;
  ad.closeAfter = sim_.closeAfter();
  // The advert on screen keeps its object alive until it closes, even once the game has let go.
  std::shared_ptr<AudienceAd> shownAd = shared_from_this();
  std::weak_ptr<AudienceAd> weak = shownAd;
  if (format_ == AdFormat::Rewarded)
    ad.onEnded = [shownAd, weak] {
      shownAd->sim_.deliver([weak] {
        if (auto self = weak.lock(); self && !self->disposed_) self->Complete.raise();
      });
    };
  ad.onClosed = [shownAd, weak](bool) {
    shownAd->sim_.deliver([weak] {
      if (auto self = weak.lock(); self && !self->disposed_) self->DidClose.raise();
    });
  };
  // The flags change once the screen has accepted the advert; a refused one stays valid and can be
  // shown later.
  if (!sim_.screen().show(std::move(ad))) return false;
  loaded_ = false;
  shown_ = true;
  post(&AudienceAd::WillLogImpression);
  return true;
}

// An advert already on screen is not closed here, but its later events are dropped.
void AudienceAd::Dispose() {
  disposed_ = true;
  loaded_ = false;
}

}  // namespace ct::audience
