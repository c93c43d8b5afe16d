/*
 * Picks a promoted icon for a holder and opens its store page on a tap. PromoLinks has to fill the
 * lists first; until then showPopUp and playLink do nothing useful and return. A holder that
 * becomes active asks the shared instance for an icon, show writes the chosen position back into
 * the holder, and Showgame hands that position to playLink. playLink marks it in the saved
 * settings, where later picks look.
 */
#include "game/promo/Icon_CrossPromo.h"

#include <random>

#include "game/promo/PromoCache.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/PrintableText.h"
#include "runtime/SavedSettings.h"
#include "runtime/Weak.h"
#include "runtime/ui/Image.h"

namespace ct {

Icon_CrossPromo* Icon_CrossPromo::ins = nullptr;
int Icon_CrossPromo::current_No = 0;

void Icon_CrossPromo::OnEnable() {
  // Being enabled again does not take ins back from a component that claimed it later.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  ins = this;
}

void Icon_CrossPromo::OnDestroy() {
  // An older component that goes away must not clear the pointer to a newer one.
  if (ins == this) ins = nullptr;
}

void Icon_CrossPromo::PromoLinks(const std::vector<std::string>& storeIds, const std::vector<std::string>& imgLinks) {
  store_Ids = std::vector<std::string>(storeIds.size());
  // Image links beyond the number of store ids are dropped: with 3 ids and 5 links, 3 are kept.
  img_Links = std::vector<std::string>(std::min(imgLinks.size(), storeIds.size()));
  auto& settings = engine().settings();
  for (std::size_t n = 0; n < storeIds.size(); ++n) {
    (*store_Ids)[n] = storeIds[n];
    settings.SetString("IconStoreLink" + std::to_string(n), storeIds[n]);
    const std::string& link = imgLinks.at(n);
    (*img_Links)[n] = link;
    settings.SetString("IconImgLink" + std::to_string(n), link);
    Log::info(printable(storeIds[n]));
    Log::info(printable(link));
  }
  Log::info("image ");
  // One pass at a time: the new lists replace the old ones'.
  pass_ = promo::DownloadPass::start(engine(), *img_Links, "IconImageName_");
}

void Icon_CrossPromo::showPopUp(Image* IconImage, Show_IconPromo& holder) {
  Log::info("In");
  if (!img_Links || !IconImage) return;
  const int length = static_cast<int>(img_Links->size());
  auto& settings = engine().settings();
  for (;;) {
    int r = length > 0 ? std::uniform_int_distribution<int>(0, length - 1)(engine().random()) : 0;
    // A repeat moves one position on and wraps: with 3 icons and 2 shown last, a drawn 2 becomes 3
    // and then 0. A single icon wraps back to itself.
    if (r == current_No) {
      r = r + 1;
      if (r >= length) r = 0;
    }
    current_No = r;
    Log::info("RandomNo " + std::to_string(r));
    if (settings.GetInt("IconImageclick_" + std::to_string(r)) != 1) {
      // An icon not decoded yet is decoded off the main loop and shown when it arrives, if
      // the holder has not been hidden or asked again meanwhile.
      auto later = [holder = Weak<Show_IconPromo>(&holder), request = holder.request_, IconImage = Weak<Image>(IconImage),
                    r](SpriteRef picture) {
        // The weak handles cover a holder or image destroyed during the decode; show is static, so
        // this component need not be there either.
        if (picture && holder && IconImage && holder->request_ == request) show(*IconImage.get(), *holder.get(), r, picture);
      };
      if (auto picture = promo::LoadSprite(engine(), settings.GetString("IconImageName_" + std::to_string(r)), later))
        show(*IconImage, holder, r, picture);
      return;
    }
    Log::info("Clicked");
    // Without this limit the loop would never end once each position has been opened.
    if (++clicked >= length) return;
  }
}

void Icon_CrossPromo::show(Image& IconImage, Show_IconPromo& holder, int r, const SpriteRef& picture) {
  Log::info("NOt Clicked");
  IconImage.sprite = picture;
  IconImage.gameObject().SetActive(true);
  // Set together with the picture, so a tap opens the game whose icon is on screen.
  holder.storeLinkNo = r;
}

void Icon_CrossPromo::playLink(int no) {
  Log::info(std::to_string(no));
  if (!store_Ids || no < 0 || static_cast<std::size_t>(no) >= store_Ids->size()) return;
  engine().application().OpenURL((*store_Ids)[static_cast<std::size_t>(no)]);
  engine().settings().SetInt("IconImageclick_" + std::to_string(no), 1);
}

void Show_IconPromo::OnEnable() {
  // Raised before asking, so the new request carries the new number: a decode asked for at 1 finds
  // 2 after hiding and is dropped.
  ++request_;
  if (Icon_CrossPromo::ins) Icon_CrossPromo::ins->showPopUp(IconImage, *this);
}

void Show_IconPromo::OnDisable() {
  ++request_;
  if (Icon_CrossPromo::ins) Icon_CrossPromo::ins->destroyPopUp();
}

void Show_IconPromo::Remap(const CloneMap& map) { map(IconImage); }

void Show_IconPromo::Showgame() {
  if (Icon_CrossPromo::ins) Icon_CrossPromo::ins->playLink(storeLinkNo);
}

}  // namespace ct
