/*
 * Fills an engine's service table with the implementations a real run uses, choosing addresses,
 * programs and files from the options or their defaults. startSession calls it before scenes are
 * registered and the first frame is stepped, so the services are in place when "Boot" starts.
 */
#include "app/cli/CountingWebClient.h"
#include "app/cli/Options.h"
#include "app/cli/Session.h"
#include "content/Assets.h"
#include "game/ads/AdsOptions.h"
#include "platform/ads/AdSimulator.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/http/CurlWebClient.h"
#include "platform/http/DesktopReachability.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/url/DesktopUrlOpener.h"
#include "runtime/Engine.h"

namespace ct::cli {

// The real services of a run; tests install their own instead.
void installServices(Engine& engine, const Options& options) {
  auto& app = engine.application();
  app.setUrlOpener(std::make_shared<DesktopUrlOpener>(
      options.urlOpener.empty() ? std::string(DesktopUrlOpener::kDefaultProgram) : options.urlOpener));

  auto& services = engine.services();
  services.set<ReachabilityProvider>(std::make_shared<DesktopReachability>(NetworkSettings{options.offline}));
  auto web = std::make_shared<CountingWebClient>(std::make_shared<CurlWebClient>(engine.mainLoop()));
  // One object is registered under both types, so whoever asks for CountingWebClient reaches the
  // very instance that serves WebClient.
  services.set<WebClient>(web);
  services.set<CountingWebClient>(web);

  services.set<AdsOptions>(std::make_shared<AdsOptions>(AdsOptions{options.adsUrl}));
  const auto adSim = options.adSim.empty() ? assets::folder() / "adnetworks.xml" : options.adSim;
  // With --seed or in a headless run sessionSeed returns the same value the engine got. Otherwise
  // it reads the clock again, so the two seeds may differ.
  services.set<AdSimulator>(std::make_shared<AdSimulator>(engine.mainLoop(), AdSimSettings::load(adSim), sessionSeed(options)));

  services.set<NotificationScheduler>(std::make_shared<LocalNotifications>(app.persistentDataPath));

  AnalyticsSettings analytics;
  analytics.dataDir = app.persistentDataPath;
  analytics.collectorUrl = options.analyticsUrl;
  services.set<AnalyticsService>(std::make_shared<AnalyticsClient>(analytics));
}

}  // namespace ct::cli
