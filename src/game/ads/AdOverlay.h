#pragma once
#include <map>
#include <memory>

#include "runtime/Component.h"
#include "runtime/Weak.h"

namespace ct {

class AdSimulator;
class Button;
class GameObject;
class Text;

// What the simulated networks put on the screen, drawn as UI over everything else: the
// full-screen advert with its network's name ("Test ad" in test mode), a count-down, the
// close button once it may be closed and, for a skippable video, a skip button; and each
// banner as a strip at its place. The full-screen panel catches every touch, so the game
// below takes no input while an advert shows.
class AdOverlay : public Behaviour<AdOverlay> {
 public:
  static constexpr int kSortingOrder = 1000;
  // The banners draw on their own, lower, so that a screen's window can dim them while the
  // full-screen advert still covers everything.
  static constexpr int kBannerSortingOrder = 950;

  // A full-screen picture of the game's own (the cross-promotion) that pauses the game too.
  Weak<GameObject> fullScreenPromotion;

  void Awake() override;
  void LateUpdate() override;

  // The overlay on its own canvas, surviving scene loads.
  static AdOverlay& create(Engine& engine);

 private:
  void build();
  GameObject& bannerStrip(int id);

  std::shared_ptr<AdSimulator> sim_;
  GameObject* banners_ = nullptr;
  GameObject* fullScreen_ = nullptr;
  Text* network_ = nullptr;
  Text* kind_ = nullptr;
  Text* countdown_ = nullptr;
  GameObject* close_ = nullptr;
  GameObject* skip_ = nullptr;
  std::map<int, GameObject*> strips_;
};

}  // namespace ct
