#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Component.h"
#include "runtime/ui/Sprite.h"

namespace ct {

class Image;
namespace promo {
class DownloadPass;
}

// Promotion pictures of other games: a small one in the place of a native advert and a
// full-screen one in the interstitial rotation. A tap opens the promoted game's store page.
class Promo_Image : public Behaviour<Promo_Image> {
 public:
  static Promo_Image* ins;

  Image* promoImage = nullptr;
  Image* Interst_promoImage = nullptr;
  std::optional<std::vector<std::string>> store_Ids;
  std::optional<std::vector<std::string>> img_Links;
  int random_No = 0;
  std::string Interst_storeLink;

  void OnEnable() override;
  void OnDestroy() override;
  void Remap(const CloneMap& map) override;

  // The image list is paired with the store list by position: a store link without a
  // picture stops the hand-over there, a picture without a store link is not kept.
  void PromoLinks(const std::vector<std::string>& storeIds, const std::vector<std::string>& imgLinks);
  // 0: the small promotion, 1: the full-screen one. True when a cached picture is shown.
  bool showPopUp(int PromoType);
  void destroyPromo();
  void destroyInterstPromo();
  void playLink();
  void play_InterstLink();

 private:
  bool show(int PromoType, int r, const SpriteRef& picture);
  bool enabledOnce_ = false;
  int smallRequest_ = 0;  // the small place's latest request (or hide)
  std::shared_ptr<promo::DownloadPass> pass_;
};

}  // namespace ct
