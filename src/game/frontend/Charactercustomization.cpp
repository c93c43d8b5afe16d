/*
 * Runs the wardrobe screen: a category button fills a row of items, clicking an item dresses the
 * figure and puts it in the cart, and buying hands the cart to the purchase code. Per-category
 * arrays link these steps: Index_array holds the cart, temp2 the item last tried on and
 * price_array its cost, with -1 for nothing. temp3 is 0 while items are free on the first visit
 * and 1 afterwards. outfitLoad sets it, so it has to run before the buttons are labelled. A second
 * component only dresses a figure from the same saved item numbers.
 */
#include "game/frontend/Charactercustomization.h"

#include <algorithm>

#include "game/common/SceneNames.h"
#include "game/common/SetActive.h"
#include "game/common/WholeNumber.h"
#include "game/frontend/Purchase.h"
#include "game/progress/CoinWallet.h"
#include "game/progress/SavedKeys.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/animation/Animator.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

Text* textUnder(GameObject& object, std::size_t child) {
  if (object.transform().childCount() <= child) return nullptr;
  return object.transform().GetChild(child).gameObject().GetComponentInChildren<Text>();
}

Text* childText(GameObject& object, std::string_view child) {
  Transform* found = object.transform().Find(child);
  return found ? found->gameObject().GetComponentInChildren<Text>() : nullptr;
}

template <class Handler>
void onClick(GameObject& button, Charactercustomization& owner, Handler handler) {
  auto* b = button.GetComponent<Button>();
  if (!b) return;
  // The listener holds weak handles, so a click that comes after the wardrobe or the button is
  // gone does nothing.
  b->onClick.AddListener([life = Weak<Charactercustomization>(&owner), target = Weak<GameObject>(&button), handler] {
    Charactercustomization* self = life.get();
    GameObject* pressed = target.get();
    if (self && pressed) (self->*handler)(*pressed);
  });
}

}  // namespace

void Charactercustomization::Awake() { ins = Weak<Charactercustomization>(this); }

void Charactercustomization::OnEnable() {
  temp.assign(Category.size(), -1);
  // The first visit is left to Start. outfitLoad stores the first-visit flag, so a run here would
  // make the one in Start see a later visit and put prices on the free items.
  if (engine().settings().GetInt(keys::FirstTimeCustomization) != 0) outfitLoad();
}

void Charactercustomization::Start() {
  // The click handlers index these arrays by category directly, so each needs one slot per
  // category before the first click.
  Index_array.assign(Category.size(), -1);
  price_array.assign(Category.size(), -1);
  temp2.assign(Category.size(), -1);
  outfitLoad();
  setActive(WarningPanel, false);
  // The row under the category's label shows its items from the start.
  if (index >= 0 && index < static_cast<int>(Category.size()))
    if (GameObject* button = Category[static_cast<std::size_t>(index)].MainButton) Main_panel_buttons(*button);
}

void Charactercustomization::OnDisable() {
  clearCartButtons();
  clearItemButtons();
}

void Charactercustomization::Remap(const CloneMap& map) {
  map(Instantiate_inner_btn), map(Instantiate_cart_btn), map(InnerButtonsPanel), map(CartButtonsPanel);
  map(WarningPanel), map(successpanel), map(CartPanel), map(player_animator), map(totalprice), map(coins), map(PanelText);
  for (auto& category : Category) {
    map(category.MainButton);
    for (auto& item : category.Item) map(item.Object), map(item.inner_button);
  }
}

void Charactercustomization::outfitLoad() {
  if (index >= 0 && index < static_cast<int>(Category.size()) && PanelText) PanelText->text = Category[index].Name;
  auto& settings = engine().settings();
  const int categories = static_cast<int>(Category.size());
  if (settings.GetInt(keys::FirstTimeCustomization) == 0) {
    // Stays 0 for the rest of this visit, although the flag is stored below. The next outfitLoad
    // that finds the flag set takes the other branch and changes it to 1.
    temp3 = 0;
    for (auto& category : Category) wardrobe::apply(category, 0);
    // The starting coins never take away what the player already earned.
    purchase::raiseCoinsTo(engine(), kFirstVisitCoins, [categories](SavedSettings& s) {
      for (int i = 0; i < categories; ++i) s.SetInt(keys::ItemId(i), 0);
      s.SetInt(keys::FirstTimeCustomization, 1);
    });
  } else {
    temp3 = 1;
    temp.assign(Category.size(), 0);
    for (int i = 0; i < categories; ++i) {
      temp[static_cast<std::size_t>(i)] = settings.GetInt(keys::ItemId(i));
      wardrobe::applySaved(Category[static_cast<std::size_t>(i)], temp[static_cast<std::size_t>(i)]);
    }
  }
  // Customizationapplyer::Dress reads this count to know how many saved item numbers to load.
  settings.SetInt(keys::TotalCategories, categories);
  if (coins) coins->text = std::to_string(CoinWallet::current().balance(CoinWallet::kCoins));
}

void Charactercustomization::clearItemButtons() {
  // Out of sight at once: the new buttons of the same names replace them in this frame.
  for (GameObject* button : itemButtons_) button->SetActive(false), engine().Destroy(*button);
  itemButtons_.clear();
  // Every category is cleared, not just the one on show, because labelItemButtons and
  // CutomButtonClick use these pointers to tell which items have a button now.
  for (auto& category : Category)
    for (auto& item : category.Item) item.inner_button = nullptr;
}

void Charactercustomization::clearCartButtons() {
  for (GameObject* button : cartButtons_) button->SetActive(false), engine().Destroy(*button);
  cartButtons_.clear();
}

void Charactercustomization::Main_panel_buttons(GameObject& pressed) {
  clearItemButtons();
  name = pressed.name;
  // The match is by object name. Without a match index keeps its value and the same row is built
  // again; if two categories share a name, the later one wins.
  for (int c = 0; c < static_cast<int>(Category.size()); ++c)
    if (Category[c].MainButton && Category[c].MainButton->name == name) index = c;
  if (index < 0 || index >= static_cast<int>(Category.size())) return;
  Categories& category = Category[static_cast<std::size_t>(index)];
  if (PanelText) PanelText->text = category.Name;
  if (!Instantiate_inner_btn || !InnerButtonsPanel) return;
  for (int p = 0; p < static_cast<int>(category.Item.size()); ++p) {
    Items& item = category.Item[static_cast<std::size_t>(p)];
    GameObject& button = engine().Instantiate(*Instantiate_inner_btn, &InnerButtonsPanel->transform());
    button.name = std::to_string(p);
    button.SetActive(true);
    if (Text* price = textUnder(button, 0)) price->text = std::to_string(item.price);
    // A card shows the picture in its "Picture" child; a plain button is the picture itself.
    Transform* well = button.transform().Find("Picture");
    if (auto* picture = (well ? well->gameObject() : button).GetComponent<Image>()) {
      if (item.sprites) picture->sprite = item.sprites;
      picture->color = item.spriteColor;
    }
    if (Text* label = childText(button, "Name")) label->text = item.Name;
    onClick(button, *this, &Charactercustomization::CutomButtonClick);
    item.inner_button = &button;
    itemButtons_.push_back(&button);
  }
  labelItemButtons();
}

void Charactercustomization::labelItemButtons() {
  if (index < 0 || index >= static_cast<int>(Category.size())) return;
  const auto c = static_cast<std::size_t>(index);
  // The mark goes to the item tried on since the cart was last emptied, or else to the saved one:
  // with temp2 at -1 and a saved number of 3, item 3 is marked.
  const int tried = c < temp2.size() && temp2[c] != -1 ? temp2[c] : engine().settings().GetInt(keys::ItemId(index));
  Categories& category = Category[c];
  for (int p = 0; p < static_cast<int>(category.Item.size()); ++p) {
    const Items& item = category.Item[static_cast<std::size_t>(p)];
    if (!item.inner_button) continue;
    GameObject& button = *item.inner_button;
    const bool mine = owned(index, p);
    // The first visit's items are free: their price tags stay hidden and a "Free" tag shows.
    if (button.transform().childCount() > 0) {
      GameObject& tag = button.transform().GetChild(0).gameObject();
      tag.SetActive(temp3 != 0);
      if (Text* price = textUnder(button, 0)) price->text = mine ? "Owned" : std::to_string(item.price);
      if (Transform* coin = tag.transform().Find("Coin")) coin->gameObject().SetActive(!mine);
    }
    if (Transform* free = button.transform().Find("FreeTag")) {
      free->gameObject().SetActive(temp3 == 0);
      if (Text* label = childText(button, "FreeTag")) label->text = mine ? "Owned" : "Free";
    }
    if (Transform* mark = button.transform().Find("Selected")) mark->gameObject().SetActive(p == tried);
  }
}

void Charactercustomization::CutomButtonClick(GameObject& pressed) {
  if (index < 0 || index >= static_cast<int>(Category.size())) return;
  Categories& category = Category[static_cast<std::size_t>(index)];
  inner_name = pressed.name;
  bool found = false;
  // The button is matched by pointer, so one from a row already cleared finds no item and the
  // click is dropped.
  for (int p = 0; p < static_cast<int>(category.Item.size()); ++p)
    if (category.Item[p].inner_button == &pressed) inner_index = p, found = true;
  if (!found) return;
  wardrobe::apply(category, inner_index);
  const auto c = static_cast<std::size_t>(index);
  // One slot per category means a second click in the same category replaces the first choice
  // instead of adding to the cart.
  Index_array[c] = temp2[c] = inner_index;
  // An owned item costs 0, so it can be put on again through the cart without being paid for
  // twice.
  price_array[c] = owned(index, inner_index) ? 0 : category.Item[static_cast<std::size_t>(inner_index)].price;
  labelItemButtons();
}

bool Charactercustomization::owned(int category, int item) const {
  const auto& settings = engine().settings();
  // Item 0 comes with its category. A bought item keeps its owned flag when another one is saved
  // as worn, so it stays owned after a change of clothes.
  return item == 0 || settings.GetInt(keys::ItemId(category)) == item || settings.GetInt(keys::ItemOwned(category, item)) == 1;
}

int Charactercustomization::cartTotal() const {
  int total = 0;
  // price_array keeps the price of an item taken out of the cart, so Index_array decides what
  // counts: items {3, -1} with prices {200, 150} total 200.
  for (std::size_t q = 0; q < Index_array.size(); ++q)
    if (Index_array[q] != -1) total += price_array[q];
  return total;
}

void Charactercustomization::Ok() {
  if (coins) coins->text = std::to_string(CoinWallet::current().balance(CoinWallet::kCoins));
  clearCartButtons();
  if (totalprice) totalprice->text = "Free";
  for (std::size_t q = 0; q < Index_array.size(); ++q) {
    if (Index_array[q] == -1 || !Instantiate_cart_btn || !CartButtonsPanel) continue;
    GameObject& button = engine().Instantiate(*Instantiate_cart_btn, &CartButtonsPanel->transform());
    // The name carries the category number, which CartButton parses back when the button is
    // pressed.
    button.name = std::to_string(q);
    button.SetActive(true);
    const Items& item = Category[q].Item[static_cast<std::size_t>(Index_array[q])];
    // Children are found by position: 0 is the picture, 1 the mark that CartButton toggles, 2 the
    // price and 3 the name. Reordering them in the prefab breaks this code.
    if (button.transform().childCount() > 0)
      if (auto* picture = button.transform().GetChild(0).gameObject().GetComponent<Image>()) {
        if (item.sprites) picture->sprite = item.sprites;
        picture->color = item.spriteColor;
      }
    const bool charged = temp3 == 1 && !owned(static_cast<int>(q), Index_array[q]);
    if (Text* price = textUnder(button, 2)) price->text = temp3 != 1 ? "Free" : charged ? std::to_string(price_array[q]) : "Owned";
    if (Transform* coin = button.transform().Find("Price/Coin")) coin->gameObject().SetActive(charged);
    if (Text* label = textUnder(button, 3)) label->text = item.Name;
    onClick(button, *this, &Charactercustomization::CartButton);
    cartButtons_.push_back(&button);
  }
  // On the first visit the total keeps the "Free" set above.
  if (temp3 == 1 && totalprice) totalprice->text = std::to_string(cartTotal());
}

void Charactercustomization::CartButton(GameObject& pressed) {
  const int q = wholeNumber(pressed.name);
  if (q < 0 || q >= static_cast<int>(Category.size()) || pressed.transform().childCount() < 2) return;
  GameObject& mark = pressed.transform().GetChild(1).gameObject();
  const auto c = static_cast<std::size_t>(q);
  if (mark.activeSelf()) {
    mark.SetActive(false);
    // Only the cart entry goes. temp2 and price_array stay, so a second press brings back the same
    // item at the same price.
    Index_array[c] = -1;
  } else {
    mark.SetActive(true);
    Index_array[c] = temp2[c];
  }
  if (temp3 == 1 && totalprice) totalprice->text = std::to_string(cartTotal());
}

void Charactercustomization::Buy() {
  const std::vector<int> cart = Index_array;
  // Also returns when there are no categories, since all_of is true for an empty list.
  if (std::all_of(cart.begin(), cart.end(), [](int item) { return item == -1; })) return;
  // Passed to purchase::buy rather than run here, so the items are written as part of the purchase
  // and not by this method.
  auto storeCart = [&cart](SavedSettings& s) {
    for (std::size_t i = 0; i < cart.size(); ++i)
      if (cart[i] != -1) {
        s.SetInt(keys::ItemId(static_cast<int>(i)), cart[i]);
        s.SetInt(keys::ItemOwned(static_cast<int>(i), cart[i]), 1);
      }
  };
  bool bought = false;
  if (temp3 == 1) {
    const int total = cartTotal();
    switch (purchase::buy(engine(), total, storeCart)) {
      case purchase::Outcome::Bought: bought = true; break;
      case purchase::Outcome::NotEnoughCoins: setActive(WarningPanel, true); break;
      case purchase::Outcome::NotStored: break;
    }
    if (coins) coins->text = std::to_string(CoinWallet::current().balance(CoinWallet::kCoins));
  } else {
    if (totalprice) totalprice->text = "Free";
    // Free items take the same path with a price of 0, so they are stored and marked as owned just
    // like paid ones.
    bought = purchase::buy(engine(), 0, storeCart) == purchase::Outcome::Bought;
  }
  if (bought) {
    // What was bought is owned now: the cart starts empty, so nothing is paid for twice.
    emptyCart();
    setActive(successpanel, true);
  }
  // Runs after a failed purchase too: the saved outfit is applied again while the cart keeps its
  // entries for another try. Once the first-visit flag is stored, this call also sets temp3 to 1,
  // so the labels that follow show prices.
  outfitLoad();
  labelItemButtons();
}

void Charactercustomization::emptyCart() {
  Index_array.assign(Category.size(), -1);
  price_array.assign(Category.size(), -1);
  // With nothing tried on, labelItemButtons falls back to the saved item, which after a purchase
  // is the one just bought.
  temp2.assign(Category.size(), -1);
  clearCartButtons();
  if (totalprice) totalprice->text = "Free";
  setActive(CartPanel, false);
}

void Charactercustomization::Emotes(GameObject& pressed) {
  const std::string& emote = pressed.name;
  // The button's name doubles as the animator state, so names other than these four are ignored.
  if (player_animator && (emote == "1" || emote == "2" || emote == "3" || emote == "4")) player_animator->Play(emote);
}

void Charactercustomization::Scene_Call() { engine().scenes().LoadScene(scene::MainMenu); }

void Customizationapplyer::Start() { Dress(); }

void Customizationapplyer::Dress() {
  auto& settings = engine().settings();
  const int total = settings.GetInt(keys::TotalCategories);
  // A negative saved count becomes an empty list, and the loop below then does not run.
  temp.assign(static_cast<std::size_t>(std::max(0, total)), 0);
  for (int i = 0; i < total; ++i) temp[static_cast<std::size_t>(i)] = settings.GetInt(keys::ItemId(i));
  // Stops at the shorter list: with 5 saved numbers and 4 categories here, the fifth is ignored.
  for (std::size_t i = 0; i < Category.size() && i < temp.size(); ++i) wardrobe::applySaved(Category[i], temp[i]);
}

void Customizationapplyer::Remap(const CloneMap& map) {
  for (auto& category : Category)
    for (auto& item : category.Item) map(item.Object);
}

}  // namespace ct
