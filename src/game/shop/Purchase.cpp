/*
 * Runs the bike shop screen, where PlayerIndex picks the bike and the buttons, price and stat bars
 * follow it. Next and Prev move the index and read the bike's ownership key; ItemShow opens the
 * confirmation and Buy_item makes the purchase through shop::buyWithCash. Update redraws the cash
 * from ScoreLevels, a copy that must be read again after a purchase, and moves the bars. Counted
 * videos are a second way to own the bikes.
 */
#include "game/shop/Purchase.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/common/SceneNames.h"
#include "game/common/SetActive.h"
#include "game/progress/PlayerData.h"
#include "game/progress/SavedKeys.h"
#include "game/shop/CashPurchase.h"
#include "runtime/Audio.h"
#include "runtime/Database.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

// Starts from 0, and the clamp holds the result at exactly `to` once t passes 1.
float lerp01(float to, float t) { return to * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void Purchase::Start() {
  engine().time().timeScale = 1;
  // The first bike is free: it counts as owned without a look at its key.
  PlayerIndex = 0;
  ScoreLevels = PlayerData::GetCurrency();
  if (Score_Txt) Score_Txt->text = "Free";
  show();
  if (adsWatched_txt) adsWatched_txt->text = std::to_string(engine().settings().GetInt(keys::AdsWatched));
}

void Purchase::Update() {
  auto& settings = engine().settings();
  if (settings.GetInt(keys::AdsWatched) == AdsToWatch) {
    // Only keys not yet set are written: the unlock holds every frame after.
    for (const auto& p : PlayerShow)
      if (settings.GetInt(p.name) != 1) settings.SetInt(p.name, 1);
    setActive(BikesWatchVideo, false);
  }
  if (ScoreMenu) ScoreMenu->text = std::to_string(ScoreLevels);
  if (PlayerIndex >= 0 && PlayerIndex < 5 && power_br) {
    const Spec& s = kSpecs[PlayerIndex];
    // The power bar alone decides whether the bars still move. With power 0.2, a fillratio of 0.5
    // gives 0.1; from 1 on it gives exactly 0.2, so the comparison holds and filling stops. The
    // other bars share the ratio and arrive in the same frame.
    if (power_br->fillAmount != s.power) fill(s.power, s.weight, s.grip);
  }
}

void Purchase::fill(float power, float weight, float grip) {
  fillratio += engine().time().deltaTime;
  if (power_br) power_br->fillAmount = lerp01(power, fillratio);
  if (weight_bar) weight_bar->fillAmount = lerp01(weight, fillratio);
  if (grip_bar) grip_bar->fillAmount = lerp01(grip, fillratio);
  if (nitro_bar) nitro_bar->fillAmount = lerp01(grip, fillratio);
}

// An index without an entry in PlayerPrice gives 0.
int Purchase::price() const {
  return PlayerIndex >= 0 && PlayerIndex < static_cast<int>(PlayerPrice.size()) ? PlayerPrice[PlayerIndex] : 0;
}

void Purchase::owned() {
  setActive(BuyButton, false);
  setActive(PlayButton, true);
  setActive(purchasedImg, true);
  if (Score_Txt) Score_Txt->text = " Free";
}

void Purchase::forSale() {
  setActive(BuyButton, true);
  setActive(PlayButton, false);
  setActive(purchasedImg, false);
  if (Score_Txt) Score_Txt->text = "$ " + std::to_string(price());
}

void Purchase::show() {
  if (iapBikeImage && PlayerIndex >= 0 && PlayerIndex < static_cast<int>(PlayerShow.size()))
    iapBikeImage->sprite = PlayerShow[PlayerIndex].sprite;
}

void Purchase::click() {
  if (touchSource) touchSource->PlayOneShot(Sound_Touch);
}

void Purchase::step(bool forward) {
  // Going forward empties the bars and fills them anew. Going back keeps fillratio, so after a
  // finished fill the new bike's values appear at the next Update.
  if (forward) {
    for (Image* bar : {power_br, weight_bar, grip_bar, nitro_bar})
      if (bar) bar->fillAmount = 0;
    fillratio = 0;
  }
  click();
  const int count = static_cast<int>(PlayerShow.size());
  if (count == 0) return;
  // Wraps at both ends: with five pictures, Next goes from 4 to 0 and Prev from 0 to 4.
  PlayerIndex = forward ? (PlayerIndex + 1 >= count ? 0 : PlayerIndex + 1) : (PlayerIndex - 1 < 0 ? count - 1 : PlayerIndex - 1);
  if (PlayerIndex == 0) owned();
  show();
  ScoreLevels = PlayerData::GetCurrency();
  PlayerPurchased = engine().settings().GetInt(PlayerShow[PlayerIndex].name);
  if (PlayerIndex >= 1) {
    // A key value other than 0 or 1 leaves the buttons as they were.
    if (PlayerPurchased == 1)
      owned();
    else if (PlayerPurchased == 0)
      forSale();
  }
}

void Purchase::Next() { step(true); }
void Purchase::Prev() { step(false); }

void Purchase::ItemShow() {
  click();
  if (PlayerIndex < 1) return;
  // This only picks the window to open, using the copied balance; buyWithCash checks the stored
  // cash again.
  if (ScoreLevels >= price()) {
    setActive(BuyCanvas, true);
  } else {
    setActive(NotEnough, true);
    setActive(BuyButton, false);
  }
}

// When the purchase could not be stored, the confirmation closes and the bike stays for sale.
void Purchase::Buy_item() {
  click();
  if (PlayerIndex < 1 || PlayerIndex >= static_cast<int>(PlayerShow.size())) return;
  // A second press (or one on a bike owned meanwhile) does not take the price again.
  const auto outcome = shop::buyWithCash(engine(), price(), PlayerShow[PlayerIndex].name);
  ScoreLevels = PlayerData::GetCurrency();
  setActive(BuyCanvas, false);
  if (outcome == shop::Outcome::Bought || outcome == shop::Outcome::AlreadyOwned) {
    PlayerPurchased = 1;
    owned();
  } else if (outcome == shop::Outcome::NotEnoughCash) {
    setActive(NotEnough, true);
  }
}

void Purchase::No_Buy() {
  click();
  setActive(BuyButton, true);
  setActive(BuyCanvas, false);
  if (Score_Txt) Score_Txt->text = "$ " + std::to_string(price());
}

void Purchase::WatchVideo(int adType) {
  click();
  auto& settings = engine().settings();
  // With AdsToWatch at 5 and 4 videos stored, this gives 5: the confirmation opens below, and the
  // next Update sets the ownership keys.
  const int count = settings.GetInt(keys::AdsWatched) + 1;
  // The counted video and its cash reach the file together, or neither does.
  try {
    engine().database().transact([&] {
      settings.SetInt(keys::AdsWatched, count);
      if (adType == 1) PlayerData::AddCurrency(100);
    });
  } catch (const std::runtime_error& e) {
    Log::warning(std::string("Video reward not stored: ") + e.what());
    // Leaves before the label and windows change, so the screen does not show a video that was not
    // counted.
    return;
  }
  if (adsWatched_txt) adsWatched_txt->text = std::to_string(count);
  if (count == AdsToWatch) setActive(UnlockConfirmation, true);
  if (adType == 1) setActive(NotEnough, false);
}

void Purchase::PlayLevel() {
  engine().scenes().LoadScene(scene::MadLevel);
  engine().settings().SetInt(keys::PlayerIndex, PlayerIndex);
}

void Purchase::HomeButton() {
  click();
  engine().scenes().LoadScene(scene::MainMenu);
}

// Every pointer to a scene object is passed by address so the map can change it; a new pointer
// member needs its line here too.
void Purchase::Remap(const CloneMap& map) {
  map(iapBikeImage);
  for (GameObject** o : {&BuyButton, &PlayButton, &purchasedImg, &BikesWatchVideo, &BuyCanvas, &NotEnough, &UnlockConfirmation})
    map(*o);
  map(touchSource);
  map(Score_Txt);
  map(ScoreMenu);
  map(adsWatched_txt);
  for (Image** bar : {&power_br, &weight_bar, &grip_bar, &nitro_bar}) map(*bar);
}

}  // namespace ct
