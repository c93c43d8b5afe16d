/*
 * Runs the menu with the coin display, the sound switch, the shop panels and the rewarded video.
 * Awake sets the volume and first-run keys, and Start then applies the saved sound choice. A
 * video's coins come in two steps: earn_coins only asks for the video, and the callback subscribed
 * in OnEnable later calls aftervideo, which pays them into the wallet.
 */
#include "game/frontend/Menu.h"

#include "game/common/SceneNames.h"
#include "game/common/WholeNumber.h"
#include "game/progress/CoinWallet.h"
#include "game/progress/SavedKeys.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct {

// Joins the id with "?" or, if the page already has a query, with "&": "page" gives "page?id=x"
// and "page?a=1" gives "page?a=1&id=x".
std::string appDetailsUrl(std::string_view page, std::string_view applicationId) {
  std::string url(page);
  url += url.find('?') == std::string::npos ? '?' : '&';
  return url + "id=" + std::string(applicationId);
}

void Menu::Awake() {
  engine().audio().volume = 1;
  ins = Weak<Menu>(this);
  auto& settings = engine().settings();
  if (settings.GetInt(keys::FTMenu) == 0) {
    settings.SetInt(keys::FTMenu, 1);
    settings.SetInt(keys::Buttons, 0);
  }
}

void Menu::OnEnable() {
  showCoins();
  if (subscribeRewarded)
    rewardSubscription_ = subscribeRewarded([life = Weak<Menu>(this)] {
      // The callback holds only a weak reference, so one that arrives after the menu is gone or
      // disabled pays nothing.
      if (Menu* menu = life.get(); menu && menu->isActiveAndEnabled()) menu->aftervideo();
    });
}

void Menu::OnDisable() {
  if (rewardSubscription_ != 0 && unsubscribeRewarded) unsubscribeRewarded(rewardSubscription_);
  // Zero means no subscription; resetting it keeps a second disable from unsubscribing the same
  // number again.
  rewardSubscription_ = 0;
}

void Menu::Start() {
  if (shopmanager) shopmanager->SetActive(false);
  showCoins();
  auto& settings = engine().settings();
  if (settings.GetInt(keys::firstsound) != 0) {
    // Exact comparison works here because soundOn and soundOff store exactly 1 and 0.
    const float sound = settings.GetFloat(keys::Sound);
    // A volume stored by another menu (neither 0 nor 1) is left as it is.
    if (sound == 0.0f)
      soundOff();
    else if (sound == 1.0f)
      soundOn();
  } else {
    // On the first run there is no saved choice, so sound starts on and soundOn stores that.
    soundOn();
    settings.SetInt(keys::firstsound, 1);
  }
}

// Refreshed every frame, so coins spent or earned elsewhere show up without a notification.
void Menu::Update() { showCoins(); }

void Menu::Remap(const CloneMap& map) {
  map(reward_panel);
  map(sound_on_off_btn);
  map(menu_coins);
  map(reward_coins);
  map(shopmanager);
  map(Upgradepanel);
}

void Menu::showCoins() {
  if (menu_coins) menu_coins->text = std::to_string(CoinWallet::current().balance(CoinWallet::kCoins));
}

// The button's picture serves as the switch's state, so whatever changes the sound must change the
// sprite too, as soundOn and soundOff do. Without a button this is false, and issound turns the
// sound on.
bool Menu::soundShown() const { return sound_on_off_btn && sound_on_off_btn->sprite == sound_on; }

void Menu::soundOn() {
  if (sound_on_off_btn) sound_on_off_btn->sprite = sound_on;
  engine().audio().volume = 1;
  engine().settings().SetFloat(keys::Sound, 1);
}

void Menu::soundOff() {
  if (sound_on_off_btn) sound_on_off_btn->sprite = sound_off;
  engine().audio().volume = 0;
  engine().settings().SetFloat(keys::Sound, 0);
}

void Menu::issound() {
  if (soundShown())
    soundOff();
  else
    soundOn();
}

void Menu::Character_scene_call() { engine().scenes().LoadScene(scene::Customization); }

void Menu::earn_coins() {
  if (showRewardedAds) showRewardedAds(kRewardPlacement);
}

void Menu::exit() { engine().application().Quit(); }

void Menu::aftervideo() {
  if (reward_coins) reward_coins->text = std::to_string(kVideoReward);
  if (reward_panel) reward_panel->SetActive(true);
  // The stored balance itself, not the number on screen: a text a frame old must not lose coins.
  CoinWallet::current().add(CoinWallet::kCoins, kVideoReward);
  showCoins();
}

void Menu::buttons(std::string_view val) { engine().settings().SetString(keys::Buttons, val); }

// The words are matched exactly, capitals included: "Exit" quits, while "exit" or another unknown
// word does nothing.
void Menu::campositionchanger(std::string_view val) {
  if (val == "play") {
    if (Upgradepanel) Upgradepanel->SetActive(true);
    if (shopmanager) shopmanager->SetActive(true);
  } else if (val == "back") {
    if (Upgradepanel) Upgradepanel->SetActive(false);
    if (shopmanager) shopmanager->SetActive(false);
  } else if (val == "Exit") {
    exit();
  }
}

void Menu::Rate() { engine().application().OpenURL(appDetailsUrl(storeDetailsPage, engine().application().identifier)); }

void Menu::more() { engine().application().OpenURL(publisherPage); }

}  // namespace ct
