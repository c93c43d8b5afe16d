#include "game/promo/Promo_Image.h"

#include <functional>
#include <random>

#include "game/promo/PromoCache.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/SavedSettings.h"
#include "runtime/Weak.h"
#include "runtime/ui/Image.h"

namespace ct {

Promo_Image* Promo_Image::ins = nullptr;

void Promo_Image::OnEnable() {
  if (enabledOnce_) return;
  enabledOnce_ = true;
  ins = this;
  if (promoImage) promoImage->gameObject().SetActive(false);
  if (Interst_promoImage) Interst_promoImage->gameObject().SetActive(false);
}

void Promo_Image::OnDestroy() {
  if (ins == this) ins = nullptr;
}

void Promo_Image::Remap(const CloneMap& map) {
  map(promoImage);
  map(Interst_promoImage);
}

void Promo_Image::PromoLinks(const std::vector<std::string>& storeIds, const std::vector<std::string>& imgLinks) {
  store_Ids = std::vector<std::string>(storeIds.size());
  img_Links = std::vector<std::string>(std::min(imgLinks.size(), storeIds.size()));
  auto& settings = engine().settings();
  for (std::size_t n = 0; n < storeIds.size(); ++n) {
    (*store_Ids)[n] = storeIds[n];
    settings.SetString("storeLink" + std::to_string(n), storeIds[n]);
    const std::string& link = imgLinks.at(n);
    (*img_Links)[n] = link;
    settings.SetString("imgLink" + std::to_string(n), imgLinks[n]);
  }
  Log::info("image ");
  // One pass at a time: the new lists replace the old ones'.
  pass_ = promo::DownloadPass::start(engine(), *img_Links, "ImageName_");
}

bool Promo_Image::showPopUp(int PromoType) {
  Log::info("In");
  if (!img_Links) return false;
  int r = 0;
  if (!img_Links->empty()) r = std::uniform_int_distribution<int>(0, static_cast<int>(img_Links->size()) - 1)(engine().random());
  Log::info("Not Clicked");
  // A picture not decoded yet is decoded off the main loop: the small place shows it when it
  // arrives, unless it was hidden or asked again meanwhile; the full-screen one, which answers
  // an interstitial request now, lets the request go on.
  std::function<void(SpriteRef)> later;
  if (PromoType == 0)
    later = [self = Weak<Promo_Image>(this), request = ++smallRequest_, r](SpriteRef picture) {
      auto* promo = self.get();
      if (promo && picture && promo->smallRequest_ == request) promo->show(0, r, picture);
    };
  auto picture = promo::LoadSprite(engine(), engine().settings().GetString("ImageName_" + std::to_string(r)), later);
  if (!picture) return false;
  return show(PromoType, r, picture);
}

bool Promo_Image::show(int PromoType, int r, const SpriteRef& picture) {
  if (PromoType == 0) {
    if (!promoImage) return false;
    promoImage->gameObject().SetActive(true);
    promoImage->sprite = picture;
    random_No = r;
  } else if (PromoType == 1) {
    if (!Interst_promoImage || !store_Ids || static_cast<std::size_t>(r) >= store_Ids->size()) return false;
    Interst_promoImage->gameObject().SetActive(true);
    Interst_promoImage->sprite = picture;
    Interst_storeLink = (*store_Ids)[static_cast<std::size_t>(r)];
  }
  return true;
}

void Promo_Image::destroyPromo() {
  ++smallRequest_;  // a picture still decoding for the small place is not shown after all
  if (promoImage) promoImage->gameObject().SetActive(false);
}

void Promo_Image::destroyInterstPromo() {
  if (Interst_promoImage) Interst_promoImage->gameObject().SetActive(false);
}

void Promo_Image::playLink() {
  if (!store_Ids || random_No < 0 || static_cast<std::size_t>(random_No) >= store_Ids->size()) return;
  engine().application().OpenURL((*store_Ids)[static_cast<std::size_t>(random_No)]);
}

void Promo_Image::play_InterstLink() { engine().application().OpenURL(Interst_storeLink); }

}  // namespace ct
