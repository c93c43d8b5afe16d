#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/ads/AdKinds.h"

namespace ct {

// A full-screen advert as the player sees it: it plays for `length` seconds; an interstitial
// offers its close button after `closeAfter`, a rewarded video when it has played to the end
// (and, when skippable, a skip button after `closeAfter`).
struct FullScreenAd {
  AdNetwork network = AdNetwork::AdMob;
  AdFormat format = AdFormat::Interstitial;
  bool test = false;
  double length = 5.0;
  double closeAfter = 3.0;
  bool skippable = false;
  double elapsed = 0.0;
  bool ended = false;                           // played to its end
  std::function<void()> onEnded;                // once, when it has played to its end
  std::function<void(bool skipped)> onClosed;   // once, when the player closes or skips it
};

// A banner strip, in reference pixels of the 1280x720 canvas, from the top left corner.
struct BannerStrip {
  AdNetwork network = AdNetwork::AdMob;
  bool test = false;
  float x = 0, y = 0, width = 320, height = 50;
  bool loaded = false;
  bool visible = true;
};

// What the simulated networks put on the screen; main loop only. At most one full-screen
// advert shows at a time.
class AdScreen {
 public:
  bool show(FullScreenAd ad);
  const FullScreenAd* fullScreen() const { return current_ ? &*current_ : nullptr; }
  bool canClose() const;
  bool canSkip() const;
  // The player's buttons; false when the button is not there.
  bool close();
  bool skip();
  // Plays the advert on screen on by `seconds` of real time.
  void advance(double seconds);

  int addBanner(BannerStrip strip);
  BannerStrip* banner(int id);
  void removeBanner(int id) { banners_.erase(id); }
  const std::map<int, BannerStrip>& banners() const { return banners_; }
  // Banners shown now: loaded and visible.
  int visibleBanners() const;

  // How many full-screen adverts have been shown this run (for the overlay's naming).
  int shownCount() const { return shown_; }

 private:
  bool finish(bool skipped);
  std::optional<FullScreenAd> current_;
  std::map<int, BannerStrip> banners_;
  int nextBanner_ = 1;
  int shown_ = 0;
};

}  // namespace ct
