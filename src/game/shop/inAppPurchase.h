#pragma once
#include <memory>
#include <vector>

#include "runtime/Component.h"

namespace ct {

struct AudioClip;
class AudioSource;
class GameObject;
class Text;

// The model shop: one bike model at a time, bought with cash, and the play button that
// stores the chosen bike and opens the level map in the parking mode.
class inAppPurchase : public Behaviour<inAppPurchase> {
 public:
  // The current model: 0 at the start of the run, kept across visits to the screen.
  static inline int next = 0;

  std::vector<GameObject*> Players;
  GameObject *NotEnoughMoney = nullptr, *Buywindow = nullptr, *play = nullptr, *buy = nullptr;
  Text *price = nullptr, *Score = nullptr;
  std::shared_ptr<const AudioClip> sound_touch;
  AudioSource* audio = nullptr;
  std::shared_ptr<const AudioClip> defaultClip;

  void Start() override;
  void Update() override;
  void Remap(const CloneMap& map) override;

  void Next();
  void Back();
  void Select();
  void Buy();
  void BuyNow();
  void BuyLater();
  void Ok();
  void AfterVideoComp();

  GameObject* current() const;

 private:
  void click();
};

}  // namespace ct
