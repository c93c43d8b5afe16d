#pragma once
#include <vector>

#include "game/frontend/WardrobeItems.h"
#include "runtime/Component.h"
#include "runtime/Weak.h"

namespace ct {

class Animator;
class GameObject;
class Text;

// The wardrobe: open a category, tap an item to try it on, collect at most one item per
// category in the cart and buy the cart with coins. The first visit brings the balance up
// to 300 coins and its first purchase is free.
class Charactercustomization : public Behaviour<Charactercustomization> {
 public:
  static inline Weak<Charactercustomization> ins;
  static constexpr int kFirstVisitCoins = 300;

  GameObject* Instantiate_inner_btn = nullptr;
  GameObject* Instantiate_cart_btn = nullptr;
  GameObject* InnerButtonsPanel = nullptr;
  GameObject* CartButtonsPanel = nullptr;
  GameObject* WarningPanel = nullptr;
  GameObject* successpanel = nullptr;
  GameObject* CartPanel = nullptr;  // the cart's window, closed once its items are bought
  Animator* player_animator = nullptr;
  Text* totalprice = nullptr;
  Text* coins = nullptr;
  Text* PanelText = nullptr;
  std::vector<Categories> Category;

  std::string name, inner_name;
  int index = 0;
  int inner_index = 0;
  std::vector<int> Index_array, price_array, temp, temp2;
  int temp3 = 1;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Remap(const CloneMap& map) override;

  void Main_panel_buttons(GameObject& pressed);
  void CutomButtonClick(GameObject& pressed);
  void Ok();
  void CartButton(GameObject& pressed);
  void Buy();
  void Emotes(GameObject& pressed);
  void Scene_Call();

  // Puts the stored outfit on the rider (the first visit: the defaults, and the starting coins).
  void outfitLoad();
  // Bought before (or the category's default): wearing it again costs nothing.
  bool owned(int category, int item) const;
  const std::vector<GameObject*>& cartButtons() const { return cartButtons_; }
  const std::vector<GameObject*>& itemButtons() const { return itemButtons_; }

 private:
  // Each item button's price, "Owned" or "Free", and the mark on the item tried on (or worn).
  void labelItemButtons();
  void clearItemButtons();
  void clearCartButtons();
  int cartTotal() const;
  void emptyCart();
  std::vector<GameObject*> itemButtons_, cartButtons_;
};

// Dresses the rider in a level with what was bought in the wardrobe.
class Customizationapplyer : public Behaviour<Customizationapplyer> {
 public:
  std::vector<Categories> Category;
  std::vector<int> temp;

  void Start() override;
  void Remap(const CloneMap& map) override;
  // Reads the saved outfit and puts it on; Start does it, and a scene may do it earlier for
  // a rider that stays hidden until later.
  void Dress();
};

}  // namespace ct
