/*
 * Builds the advert and promotion objects and hangs trigger components on the screens' buttons.
 * buildPersistent makes the objects that outlive a scene, ending with the Reader that gets its
 * address from serverUrl. The attach functions add components to a screen's own objects and set
 * the placement number each one passes on; most of them also give the screen an icon holder.
 */
#include "content/AdsContent.h"

#include <pugixml.hpp>

#include "content/Assets.h"
#include "content/UiKit.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/AdTriggers.h"
#include "game/ads/AdsOptions.h"
#include "game/ads/AdsSequence.h"
#include "game/ads/Reader.h"
#include "game/ads/adAvailable.h"
#include "game/promo/Icon_CrossPromo.h"
#include "game/promo/Promo_Image.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"

namespace ct::adscontent {
namespace {

// Used when neither the options nor ads.xml name a server.
constexpr const char* kDefaultServer = "https://ads.couriertown.example/";
constexpr int kPromoSortingOrder = 900;              // the small promotion: over the screens, under adverts
constexpr int kFullScreenPromoSortingOrder = 1100;  // the full-screen one: over the banners too

// Returns the full-screen promotion picture.
GameObject& buildPromotion(Engine& engine) {
  // The small and the full-screen pictures sit on separate canvases because their sorting orders
  // differ, yet one Promo_Image on the first canvas serves both.
  GameObject& canvas = ui::canvas(engine, "Promotion", kPromoSortingOrder);
  engine.DontDestroyOnLoad(canvas);
  auto& promo = canvas.AddComponent<Promo_Image>();

  // The bottom-left corner, left of where the bottom banner starts (x 276) and over nothing.
  Image& small = ui::image(engine, canvas, "PromoImage", {{0.0f, 0.0f}, {138, 88}, {240, 135}}, {1, 1, 1, 1});
  Button& tap = small.gameObject().AddComponent<Button>();
  // The handler receives a plain Component, so the cast is right only while the target registered
  // with it is the Promo_Image itself. The other handlers here follow the same rule.
  tap.onClick.AddPersistent(promo, [](Component& c) { static_cast<Promo_Image&>(c).playLink(); });
  promo.promoImage = &small;

  GameObject& fullCanvas = ui::canvas(engine, "FullScreenPromotion", kFullScreenPromoSortingOrder);
  engine.DontDestroyOnLoad(fullCanvas);
  Image& full = ui::image(engine, fullCanvas, "InterstPromo", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, {1, 1, 1, 1});
  ui::text(engine, full.gameObject(), "InterstPromoLabel", {{0.5f, 0.0f}, {0, 60}, {900, 60}}, "Tap to get this game",
           32, {1, 1, 1, 1});
  Button& open = full.gameObject().AddComponent<Button>();
  open.onClick.AddPersistent(promo, [](Component& c) { static_cast<Promo_Image&>(c).play_InterstLink(); });
  // The close button is a child of the full-screen picture and is drawn within it, so it appears
  // and disappears together with the picture.
  Button& close = ui::button(engine, full.gameObject(), "InterstPromoClose", {{1.0f, 1.0f}, {-60, -60}, {80, 80}}, "X",
                             {0.92f, 0.92f, 0.92f, 1});
  close.onClick.AddPersistent(promo, [](Component& c) { static_cast<Promo_Image&>(c).destroyInterstPromo(); });
  promo.Interst_promoImage = &full;

  GameObject& icons = engine.CreateObject("IconCrossPromo");
  icons.AddComponent<Icon_CrossPromo>();
  engine.DontDestroyOnLoad(icons);
  return full.gameObject();
}

// Puts a trigger component on the button's own object and returns it, so the caller can set its
// placement in the same statement.
template <class T>
T& addTo(Button& button) {
  return button.gameObject().AddComponent<T>();
}

}  // namespace

// Tries the options first, then ads.xml, then the built-in address. An unreadable file is logged,
// while a file without an "ads" element or "server" attribute yields an empty string and takes the
// built-in address silently.
std::string serverUrl(Engine& engine) {
  if (auto* options = engine.services().get<AdsOptions>(); options && !options->serverUrl.empty())
    return options->serverUrl;
  pugi::xml_document doc;
  const auto file = assets::folder() / "ads.xml";
  if (!doc.load_file(file.c_str())) {
    Log::warning(file.string() + " cannot be read; the ad server is " + kDefaultServer);
    return kDefaultServer;
  }
  std::string server = doc.child("ads").attribute("server").value();
  return server.empty() ? kDefaultServer : server;
}

Reader& buildPersistent(Engine& engine) {
  // Promotion first: the configuration can only reach components that have started.
  GameObject& fullScreenPromotion = buildPromotion(engine);
  // The overlay is given the picture's object, not its canvas, so it refers to exactly what
  // buildPromotion returned.
  AdOverlay::create(engine).fullScreenPromotion = &fullScreenPromotion;

  GameObject& mediator = engine.CreateObject("AdsSequence");
  mediator.AddComponent<AdsSequence>();
  engine.DontDestroyOnLoad(mediator);

  // The reader stays until its request has completed, whatever screen opens meanwhile.
  GameObject& reader = engine.CreateObject("Reader");
  auto& component = reader.AddComponent<Reader>();
  // The address is set right after the component is added, before control returns to the caller.
  component.baseUrl = serverUrl(engine);
  engine.DontDestroyOnLoad(reader);
  return component;
}

// The holder stays active while its picture starts switched off. Show_IconPromo therefore sits on
// the holder: on the picture it would be inactive along with it. The tap handler is on the
// picture, so there is nothing to tap until the picture is shown.
GameObject& attachIconHolder(Engine& engine, GameObject& parent) {
  GameObject& holder = ui::rect(engine, parent, "IconPromo", {{1.0f, 1.0f}, {-90, -150}, {120, 120}});
  Image& icon = ui::image(engine, holder, "IconImage", {{0.5f, 0.5f}, {0, 0}, {120, 120}}, {1, 1, 1, 1});
  icon.gameObject().SetActive(false);
  auto& show = holder.AddComponent<Show_IconPromo>();
  show.IconImage = &icon;
  Button& tap = icon.gameObject().AddComponent<Button>();
  tap.onClick.AddPersistent(show, [](Component& c) { static_cast<Show_IconPromo&>(c).Showgame(); });
  return holder;
}

// Either button may be null, and its triggers are then left out; the banner and the icon holder
// are attached regardless.
void attachMainMenuAdTriggers(Engine& engine, GameObject& screen, Button* play, Button* earnCoins) {
  // A rect of no size with no picture: it only carries the banner component as a child of the
  // screen, and so follows the screen's active state.
  GameObject& banner = ui::rect(engine, screen, "NativeBanner", {{0.5f, 0.5f}, {0, 0}, {0, 0}});
  banner.AddComponent<ShowNativeBanner>().BanerArgue = 0;
  if (play) addTo<Ad>(*play).argu = static_cast<int>(AdsPlacement::MainMenu);
  if (earnCoins) {
    addTo<Rewarded_ad>(*earnCoins).argu = static_cast<int>(AdsPlacement::onReward);
    addTo<adAvailable>(*earnCoins);
    addTo<LoadRewarded>(*earnCoins);
    // The button starts unclickable, so it cannot be pressed for a reward before something enables
    // it.
    earnCoins->interactable = false;
  }
  attachIconHolder(engine, screen);
}

// The trigger must be on the template before the level buttons are copied from it, or the copies
// will lack it.
void attachLevelMapAdTriggers(Engine& engine, GameObject& screen, Button& levelButtonTemplate) {
  addTo<Ad>(levelButtonTemplate).argu = static_cast<int>(AdsPlacement::LoadingScene);
  attachIconHolder(engine, screen);
}

void attachLoadingAdTriggers(Engine& engine, GameObject& screen) {
  GameObject& banner = ui::rect(engine, screen, "TopBanner", {{0.5f, 0.5f}, {0, 0}, {0, 0}});
  banner.AddComponent<ShowBanner>().BanerArgue = 1;
}

// The four pointers are checked one by one, so a window can be given without its button and the
// other way round.
void attachResultWindowAdTriggers(Engine& engine, GameObject* completeWindow, Button* next, GameObject* failWindow,
                                  Button* restart) {
  if (next) addTo<Ad>(*next).argu = static_cast<int>(AdsPlacement::OnSuccess);
  if (restart) addTo<Ad>(*restart).argu = static_cast<int>(AdsPlacement::OnFailure);
  if (completeWindow) attachIconHolder(engine, *completeWindow);
  if (failWindow) attachIconHolder(engine, *failWindow);
}

void attachBannerRemover(Button& button) { addTo<DestroyNativeBanner>(button); }

}  // namespace ct::adscontent
