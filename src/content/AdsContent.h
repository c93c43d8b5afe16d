#pragma once
#include <string>

namespace ct {

class Button;
class Engine;
class GameObject;
class Reader;

// Where adverts and promotions meet the screens. The Boot scene builds the persistent part
// once; each screen attaches its triggers with one call.
namespace adscontent {

// The mediator, the configuration reader, the promotion image (small and full-screen), the
// icon cross-promotion and the advert overlay; all survive scene loads.
Reader& buildPersistent(Engine& engine);

// The ad server from --ads-url, else from assets/ads.xml.
std::string serverUrl(Engine& engine);

// Main menu: the fixed banner and the small promotion while `screen` is active, an
// interstitial of placement 0 on `play`, a rewarded video of placement 3 on `earnCoins`
// with its pre-loader and availability indicator, and an icon holder on `screen`.
void attachMainMenuAdTriggers(Engine& engine, GameObject& screen, Button* play, Button* earnCoins);
// Level map: an interstitial of placement 4 on every level button (put on the template the
// buttons are copied from) and an icon holder.
void attachLevelMapAdTriggers(Engine& engine, GameObject& screen, Button& levelButtonTemplate);
// Loading screen: the top banner while it shows.
void attachLoadingAdTriggers(Engine& engine, GameObject& screen);
// Result windows: an interstitial of placement 1 on the completion window's "Next", of
// placement 2 on the fail window's "Restart", and an icon holder in each window.
void attachResultWindowAdTriggers(Engine& engine, GameObject* completeWindow, Button* next, GameObject* failWindow,
                                  Button* restart);
// A button that takes banners and the small promotion away (a screen that needs them gone).
void attachBannerRemover(Button& button);
// An icon holder ("IconPromo" with its "IconImage" button) at the top right of `parent`.
GameObject& attachIconHolder(Engine& engine, GameObject& parent);

}  // namespace adscontent
}  // namespace ct
