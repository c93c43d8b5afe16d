/*
 * Keeps two placements stocked with adverts once initialised and shows them on request. Each
 * placement cycles through loading, ready and shown, and closing an advert starts the next load.
 * Results reach the caller's callback through the simulator's deliver, not from inside Show.
 */
#include "platform/ads/UnityAds.h"

#include "platform/ads/AdSimulator.h"

namespace ct::unityads {
namespace {
AdFormat formatOf(std::string_view placement) {
  return placement == Advertisement::kRewardedPlacement ? AdFormat::Rewarded : AdFormat::Interstitial;
}
}  // namespace

void Advertisement::Initialize(std::string gameId, bool testMode) {
  // A repeated call changes nothing: the first non-empty game id and its test mode stay.
  if (initialized_ || gameId.empty()) return;
  gameId_ = std::move(gameId);
  testMode_ = testMode;
  initialized_ = true;
  load(std::string(kDefaultPlacement));
  load(std::string(kRewardedPlacement));
}

void Advertisement::SetMetaData(const std::string& category, const std::string& key, const std::string& value) {
  metaData_[category + "." + key] = value;
}

std::string Advertisement::metaData(const std::string& category, const std::string& key) const {
  auto it = metaData_.find(category + "." + key);
  return it == metaData_.end() ? std::string() : it->second;
}

bool Advertisement::IsReady(std::string_view placement) const {
  auto it = placements_.find(placement);
  return initialized_ && it != placements_.end() && it->second.ready;
}

// A placement keeps loading until it fills, as the service does on its own.
void Advertisement::load(const std::string& placement) {
  auto& p = placements_[placement];
  // Prevents a second request while one is pending or an advert is waiting.
  if (p.loading || p.ready) return;
  p.loading = true;
  std::weak_ptr<Advertisement> weak = weak_from_this();
  sim_.requestFill(
      AdNetwork::UnityAds, formatOf(placement),
      [weak, placement](bool filled) {
        auto self = weak.lock();
        if (!self) return;
        auto& p = self->placements_[placement];
        p.loading = false;
        p.ready = filled;
        // loading was cleared above; otherwise the guard in load() would end the retry at once.
        if (!filled) self->load(placement);
      },
      testMode_);
}

void Advertisement::Show(std::string_view placement, ShowOptions options) {
  auto report = [this](std::function<void(ShowResult)> callback, ShowResult result) {
    if (callback) sim_.deliver([callback = std::move(callback), result] { callback(result); });
  };
  if (!IsReady(placement)) {
    report(std::move(options.resultCallback), ShowResult::Failed);
    return;
  }
  const std::string name(placement);
  FullScreenAd ad;
  ad.network = AdNetwork::UnityAds;
  ad.format = formatOf(name);
  ad.test = testMode_;
  ad.length = sim_.behaviour(AdNetwork::UnityAds, ad.format).length;
  ad.closeAfter = sim_.closeAfter();
  // Skipped can therefore be reported for rewarded adverts, while an interstitial is not marked
  // skippable.
  ad.skippable = ad.format == AdFormat::Rewarded;
  std::weak_ptr<Advertisement> weak = weak_from_this();
  // The callback is copied, not moved, because a refused show below still needs it to report
  // Failed.
  ad.onClosed = [weak, name, callback = options.resultCallback](bool skipped) {
    auto self = weak.lock();
    if (!self) return;
    const bool ended = !skipped;
    if (callback)
      self->sim_.deliver([callback, ended] { callback(ended ? ShowResult::Finished : ShowResult::Skipped); });
    self->load(name);
  };
  if (!sim_.screen().show(std::move(ad))) {
    report(std::move(options.resultCallback), ShowResult::Failed);
    return;
  }
  // ready must be false by the time the advert closes, or the load() in onClosed would return
  // without requesting a new one.
  placements_[name].ready = false;
}

}  // namespace ct::unityads
