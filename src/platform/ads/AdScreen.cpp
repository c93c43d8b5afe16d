/*
 * Holds the full-screen advert on display, whose playing time advance moves on until close or skip
 * may end it, and keeps the banner strips separately in a map by id.
 */
#include "platform/ads/AdScreen.h"

namespace ct {

bool AdScreen::show(FullScreenAd ad) {
  if (current_) return false;
  current_ = std::move(ad);
  ++shown_;
  return true;
}

bool AdScreen::canClose() const {
  if (!current_) return false;
  if (current_->format == AdFormat::Rewarded) return current_->ended;
  return current_->elapsed >= current_->closeAfter;
}

bool AdScreen::canSkip() const {
  return current_ && current_->skippable && !current_->ended && current_->elapsed >= current_->closeAfter;
}

bool AdScreen::close() { return canClose() && finish(false); }
bool AdScreen::skip() { return canSkip() && finish(true); }

// Needs an advert on screen, which canClose and canSkip establish. The slot is emptied before
// onClosed runs, so the handler can show the next advert at once.
bool AdScreen::finish(bool skipped) {
  auto ad = std::move(*current_);
  current_.reset();
  if (ad.onClosed) ad.onClosed(skipped);
  return true;
}

void AdScreen::advance(double seconds) {
  if (!current_ || seconds <= 0) return;
  current_->elapsed += seconds;
  if (!current_->ended && current_->elapsed >= current_->length) {
    current_->ended = true;
    // Runs a copy, because a callback that closes the advert would otherwise destroy the function
    // while it executes. `ended` is already set, so it can't fire twice.
    if (auto ended = current_->onEnded) ended();
  }
}

int AdScreen::addBanner(BannerStrip strip) {
  const int id = nextBanner_++;
  banners_.emplace(id, strip);
  return id;
}

BannerStrip* AdScreen::banner(int id) {
  auto it = banners_.find(id);
  return it == banners_.end() ? nullptr : &it->second;
}

int AdScreen::visibleBanners() const {
  int n = 0;
  for (const auto& [id, strip] : banners_) n += strip.loaded && strip.visible;
  return n;
}

}  // namespace ct
