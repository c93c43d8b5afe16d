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
class Show_IconPromo;

// Icons of other games for the icon holders: picked at random, never the same position
// twice running, never a game the player already opened, only pictures already cached.
class Icon_CrossPromo : public Behaviour<Icon_CrossPromo> {
 public:
  static Icon_CrossPromo* ins;
  static int current_No;

  std::optional<std::vector<std::string>> store_Ids;
  std::optional<std::vector<std::string>> img_Links;
  int clicked = 0;

  void OnEnable() override;
  void OnDestroy() override;

  void PromoLinks(const std::vector<std::string>& storeIds, const std::vector<std::string>& imgLinks);
  void showPopUp(Image* IconImage, Show_IconPromo& holder);
  void playLink(int no);
  void destroyPopUp() {}

 private:
  static void show(Image& IconImage, Show_IconPromo& holder, int r, const SpriteRef& picture);
  bool enabledOnce_ = false;
  std::shared_ptr<promo::DownloadPass> pass_;
};

// An icon holder on a screen: asks for an icon whenever it becomes active; a tap opens the
// promoted game's store page.
class Show_IconPromo : public Behaviour<Show_IconPromo> {
 public:
  Image* IconImage = nullptr;
  int storeLinkNo = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Remap(const CloneMap& map) override;
  void Showgame();

 private:
  friend class Icon_CrossPromo;
  int request_ = 0;  // each time it shows or hides: an icon still decoding for an older one is not shown
};

}  // namespace ct
