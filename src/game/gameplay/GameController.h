#pragma once
#include <vector>

#include "runtime/Component.h"
#include "runtime/Weak.h"

namespace ct {

class GameObject;
class Image;

// On each selectable bike of the parking-delivery level: places the bike at the level's
// start, shows the level's parking spot and turns the bike's contacts into the level's win
// (parking, three bonuses) or loss (the health bar empty, a major enemy).
class GameController : public Behaviour<GameController> {
 public:
  static inline Weak<GameController> ins;
  // The marker the mini-map makes for the current target.
  static constexpr const char* kMarkerName = "Item[Button](Clone)";

  GameObject* sounds = nullptr;
  Image* damage = nullptr;
  GameObject* ParkImage = nullptr;
  std::vector<GameObject*> parkings;
  std::vector<GameObject*> locations;
  int inputIndexLevel = 0;
  int levelDelivery = 1;
  int PizzaDelivered = 0;
  int bonus_check = 0;
  Weak<GameObject> icon;
  GameObject* runner = nullptr;
  GameObject* blackCanvas = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(GameObject& other) override;
  void OnTriggerStay(GameObject& other) override;
  void Remap(const CloneMap& map) override;

  void Nexttarget();

  // The index of the spot `Nexttarget` shows after level `level`'s; -1 for none.
  static int nextSpotIndex(int level);

 private:
  GameObject* spot(int index) const;
  void freeze(bool frozen);
  bool lost() const;
};

}  // namespace ct
