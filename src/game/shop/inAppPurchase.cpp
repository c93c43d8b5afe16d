/*
 * Steps through the bike models in Players, with the static index next as the shared selection.
 * The stepping methods change just that index; Update applies it every frame to the models, the
 * price text and the play and buy buttons, taking ownership from the selected model's
 * isItemPurchased marker. A purchase runs through Buywindow: Buy opens it, BuyNow pays or brings
 * up NotEnoughMoney, and BuyLater or Ok closes it. Select goes on to the level map once the
 * current bike is owned.
 */
#include "game/shop/inAppPurchase.h"

#include <string>

#include "game/common/ClickSound.h"
#include "game/common/SceneNames.h"
#include "game/common/SetActive.h"
#include "game/progress/PlayerData.h"
#include "game/progress/SavedKeys.h"
#include "game/shop/BikePrices.h"
#include "game/shop/CashPurchase.h"
#include "game/shop/isItemPurchased.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

}  // namespace

void inAppPurchase::Start() {
  audio = gameObject().GetComponent<AudioSource>();
  if (audio) {
    audio->volume = 1;
    defaultClip = audio->clip;
  }
  // The static index outlives this component, so it is checked against the list of this visit
  // before use. An empty list resets it to 0, which current() still answers with null.
  const int count = static_cast<int>(Players.size());
  if (next < 0 || next >= count) next = 0;
  for (int i = 0; i < count; ++i) setActive(Players[i], i == next);
}

void inAppPurchase::Update() {
  if (Score) Score->text = std::to_string(PlayerData::GetCurrency());
  for (int i = 0; i < static_cast<int>(Players.size()); ++i) {
    GameObject* model = Players[i];
    if (!model) continue;
    if (i != next) {
      model->SetActive(false);
      continue;
    }
    model->SetActive(true);
    auto* marker = model->GetComponent<isItemPurchased>();
    if (!marker) continue;
    if (price) price->text = std::to_string(marker->price);
    // Exactly one of the two buttons is wanted at a time, so both are set from the same flag on
    // every frame.
    setActive(play, marker->isItemBuy);
    setActive(buy, !marker->isItemBuy);
  }
}

// Null for an empty list or an index outside it, so callers test the result before using it.
GameObject* inAppPurchase::current() const {
  return next >= 0 && next < static_cast<int>(Players.size()) ? Players[next] : nullptr;
}

void inAppPurchase::click() { playClick(*this, audio, sound_touch, defaultClip); }

void inAppPurchase::Next() {
  click();
  const int count = static_cast<int>(Players.size());
  // Wraps past the end: with 5 models, index 4 goes to 0. An empty list leaves the index alone.
  if (count > 0) next = next + 1 >= count ? 0 : next + 1;
}

void inAppPurchase::Back() {
  click();
  const int count = static_cast<int>(Players.size());
  // Wraps the other way: with 5 models, index 0 goes to 4. The count test keeps an empty list from
  // producing -1.
  if (count > 0) next = next - 1 < 0 ? count - 1 : next - 1;
}

void inAppPurchase::Select() {
  click();
  GameObject* model = current();
  if (!model) return;
  auto& settings = engine().settings();
  // The buttons show last frame's model: a tap on RIDE right after a step may name one not owned.
  auto* marker = model->GetComponent<isItemPurchased>();
  // The marker decides when there is one; otherwise the saved integer is read with the same test
  // that isItemPurchased::Awake uses.
  const bool owned = marker ? marker->isItemBuy : settings.GetInt(model->name) == 1;
  if (!owned) return;
  settings.SetString(keys::PlayerCar, model->name);
  // The level map shows the parking levels' own progress group.
  settings.SetString(keys::Mode, keys::mode::Parking);
  engine().scenes().LoadScene(scene::LevelSelection);
}

void inAppPurchase::Buy() {
  click();
  setActive(Buywindow, true);
}

void inAppPurchase::BuyNow() {
  click();
  GameObject* model = current();
  auto* marker = model ? model->GetComponent<isItemPurchased>() : nullptr;
  // A bike that is already owned just closes the window, so a second tap does not reach the
  // payment.
  if (marker && marker->isItemBuy) {
    setActive(Buywindow, false);
    return;
  }
  const auto cost = model ? BikePrices::of(model->name) : std::nullopt;
  if (cost && PlayerData::GetCurrency() >= *cost) {
    const auto outcome = shop::buyWithCash(engine(), *cost, model->name);
    setActive(Buywindow, false);
    // Awake reads the saved ownership once, so the marker has to be updated by hand here. The next
    // Update then swaps the buy button for the play button.
    if ((outcome == shop::Outcome::Bought || outcome == shop::Outcome::AlreadyOwned) && marker) marker->isItemBuy = true;
    // NotEnoughCash is the one outcome that falls through to the panel below; the others end here
    // with the window closed.
    if (outcome != shop::Outcome::NotEnoughCash) return;
  }
  setActive(NotEnoughMoney, true);
  setActive(Buywindow, false);
}

void inAppPurchase::BuyLater() {
  click();
  setActive(Buywindow, false);
}

void inAppPurchase::Ok() {
  click();
  setActive(Buywindow, false);
  setActive(NotEnoughMoney, false);
}

void inAppPurchase::AfterVideoComp() {
  click();
  setActive(NotEnoughMoney, false);
  PlayerData::AddCurrency(500);
}

// Passes every raw pointer member through the clone map, so a new pointer field must be added here
// too. The shared clips are left as they are.
void inAppPurchase::Remap(const CloneMap& map) {
  map(Players);
  for (GameObject** o : {&NotEnoughMoney, &Buywindow, &play, &buy}) map(*o);
  map(price);
  map(Score);
  map(audio);
}

}  // namespace ct
