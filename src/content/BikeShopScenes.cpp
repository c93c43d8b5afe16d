/*
 * Builds the two bike shops and a scene that poses a single bike for a photograph. Each scene
 * reads the bike list anew, and the shops first turn it into the cash price table. The model shop
 * fills inAppPurchase with 3D bikes on a turntable, the picture shop fills Purchase with names,
 * sprites and prices. Both then give their component the buttons, texts and windows it works on.
 * Clicks call back into that component, and finished videos reach it through a weak pointer.
 */
#include <memory>
#include <string>

#include "content/BikeData.h"
#include "content/Bind.h"
#include "content/FrontendAssets.h"
#include "content/LevelSounds.h"
#include "content/RewardedButton.h"
#include "content/Scenes.h"
#include "content/ShowroomRoom.h"
#include "content/Sprites.h"
#include "content/UiKit.h"
#include "content/UiPalette.h"
#include "content/VehicleBuilder.h"
#include "content/VehiclePaint.h"
#include "game/common/BackKey.h"
#include "game/common/SceneNames.h"
#include "game/frontend/vRotateObject.h"
#include "game/progress/SavedKeys.h"
#include "game/shop/BikePrices.h"
#include "game/shop/Purchase.h"
#include "game/shop/inAppPurchase.h"
#include "game/shop/isItemPurchased.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Rotation.h"
#include "runtime/SavedSettings.h"
#include "runtime/render/Camera.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

namespace bike = ui::bikePalette;
const Color kRed{0.92f, 0.32f, 0.3f, 1};

// The cash price table comes with the bikes' data.
void loadPrices(const assets::BikeShowroom& room) {
  // Bikes owned from the start and bikes without a price get no entry, so a bike marked as owned
  // is left out even if it lists a price of 500. If a name occurs twice, the later price wins.
  std::map<std::string, int, std::less<>> table;
  for (const auto& b : room.bikes)
    if (!b.owned && b.price > 0) table[b.spec.name] = b.price;
  BikePrices::set(std::move(table));
}

// The window is switched off before it is returned. Callers add their buttons to the hidden shade,
// and these appear with it once a shop component shows it.
GameObject& window(Engine& engine, GameObject& canvas, const std::string& name, const std::string& title,
                   const std::string& body, Color accent) {
  GameObject& shade = ui::fill(engine, canvas, name);
  ui::onWindowLayer(shade);
  shade.AddComponent<Image>().color = bike::kShade;
  ui::image(engine, shade, "Frame", {{0.5f, 0.5f}, {0, 0}, {600, 360}}, ui::opaque(bike::kPanel), "button");
  ui::image(engine, shade, "Band", {{0.5f, 0.5f}, {0, 132}, {560, 66}}, accent, "button");
  ui::text(engine, shade, "Title", {{0.5f, 0.5f}, {0, 132}, {540, 60}}, title, 38, bike::kWhite).bold = true;
  ui::text(engine, shade, "Body", {{0.5f, 0.5f}, {0, 30}, {520, 110}}, body, 27, bike::kWhite);
  shade.SetActive(false);
  return shade;
}

// The cash balance: its banknote, "Cash" and the number.
Text& cashBox(Engine& engine, GameObject& canvas, const std::string& name) {
  // The parts sit side by side, measured from the right edge of the screen: icon from 264 to 212,
  // caption from 210 to 150, number from 152 to 48. The number is right-aligned, so a longer
  // balance grows to the left. Only the number's text is returned, for the shop to write to.
  ui::image(engine, canvas, "CashBox", {{1, 1}, {-150, -50}, {240, 64}}, bike::kPanel, "button");
  ui::image(engine, canvas, "CashIcon", {{1, 1}, {-238, -50}, {52, 52}}, bike::kCash, "cash");
  ui::text(engine, canvas, "CashCaption", {{1, 1}, {-180, -50}, {60, 40}}, "Cash", 20, bike::kLight).alignment =
      TextAnchor::MiddleLeft;
  Text& t = ui::text(engine, canvas, name, {{1, 1}, {-100, -50}, {104, 50}}, "0", 32, bike::kGold);
  t.alignment = TextAnchor::MiddleRight;
  t.bold = true;
  return t;
}

// The sign of x picks the edge and is flipped for the offset: -80 anchors to the left edge and
// moves 80 to the right, while 80 anchors to the right edge and moves 80 to the left.
Button& arrow(Engine& engine, GameObject& canvas, const std::string& name, const char* label, float x) {
  // Negative x: that far in from the left edge; positive: from the right.
  Button& b = ui::button(engine, canvas, name, {{x < 0 ? 0.0f : 1.0f, 0.5f}, {-x, 0}, {100, 120}}, label, bike::kLight);
  b.gameObject().transform().Find("Text")->gameObject().GetComponent<Text>()->fontSize = 56;
  return b;
}

// Shows the name of the model the shop has on its turntable.
class ModelName : public Behaviour<ModelName> {
 public:
  // Both pointers are set only after the component has been added, so Update has to cope with
  // either of them being null.
  inAppPurchase* shop = nullptr;
  Text* label = nullptr;
  void Update() override {
    // Asking the shop each frame saves the arrows from having to report a change. While there is
    // no current model, the last name stays.
    if (GameObject* model = shop ? shop->current() : nullptr; model && label) label->text = model->name;
  }
  void Remap(const CloneMap& map) override {
    map(shop);
    map(label);
  }
};

// The bike the levels ride, standing still as a showroom piece, named after the bike.
GameObject& showroomBike(Engine& engine, const assets::BikeEntry& b, int index, GameObject* parent) {
  // The kind is forced on a copy, so the bike list itself stays as it was read.
  VehicleSpec spec = b.spec;
  spec.kind = VehicleKind::Bike;
  GameObject& model = buildVehicle(engine, spec, index, {0, 0, 0}, Quat::identity(), spec.name);
  // With a parent the bike turns along with it, as on the turntable. The photo scene passes null
  // and the bike stands still.
  if (parent) model.transform().SetParent(&parent->transform(), false);
  makeShowroomPiece(model);
  return model;
}

}  // namespace

// A bike model (the one at "PlayerIndex") standing in the showroom, seen from its side, for
// the picture shop's photographs (scripts/make-bike-pictures.py).
void scenes::buildBikePhoto(Engine& engine) {
  const auto room = assets::bikeShowroom();
  GameObject& cameraObject = engine.CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = {0.86f, 0.9f, 0.97f, 1};
  camera.groundColor = {0.93f, 0.94f, 0.97f, 1};
  camera.fieldOfView = 34;
  const Vec3 look{0, 0.95f, 0.1f}, eye{-4.9f, 1.9f, -3.1f};
  cameraObject.transform().setPosition(eye);
  // The view direction is the target minus the eye, here (4.9, -0.95, 3.2): mostly across the
  // bike, a little forwards and slightly down.
  cameraObject.transform().setRotation(lookRotation(look - eye));
  const int index = engine.settings().GetInt(keys::PlayerIndex);
  // The saved index is checked before it is used on the list: with five bikes 0 to 4 are accepted.
  // Any other number leaves the scene with its camera and no bike.
  if (index < 0 || index >= static_cast<int>(room.bikes.size())) return;
  showroomBike(engine, room.bikes[static_cast<std::size_t>(index)], index, nullptr);
}

// The model shop: a turntable in the showroom with one bike model at a time.
void scenes::buildInAppPurchase(Engine& engine) {
  const auto room = assets::bikeShowroom();
  loadPrices(room);
  buildShowroomRoom(engine);
  GameObject& cameraObject = engine.CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = {0.2f, 0.26f, 0.4f, 1};
  camera.drawGround = false;
  const Vec3 look{0, 0.85f, 0}, eye{-2.1f, 1.45f, -2.7f};
  cameraObject.transform().setPosition(eye);
  cameraObject.transform().setRotation(lookRotation(look - eye));

  GameObject& shopObject = engine.CreateObject("inAppPurchase");
  auto& music = shopObject.AddComponent<AudioSource>();
  music.clip = sounds::gameplayLoop();
  music.loop = true;
  music.volume = 0.6f;
  music.playOnAwake = true;
  music.music = true;
  auto& shop = shopObject.AddComponent<inAppPurchase>();
  shop.sound_touch = sounds::pickup();

  GameObject& turntable = engine.CreateObject("Turntable");
  turntable.AddComponent<vRotateObject>().rotationSpeed = {0, 14, 0};
  int index = 0;
  for (const auto& b : room.bikes) {
    // The models are all built now and share one spot on the turntable. Players keeps the order of
    // the data, so its entry i is bike i of the list.
    GameObject& model = showroomBike(engine, b, index++, &turntable);
    auto& marker = model.AddComponent<isItemPurchased>();
    // Taken from the data, where `owned` means owned from the start. A bike bought earlier is not
    // looked up here.
    marker.isItemBuy = b.owned;
    marker.price = b.price;
    shop.Players.push_back(&model);
  }

  GameObject& canvas = ui::canvas(engine, "Canvas");
  ui::image(engine, canvas, "TitleBand", {{0.5f, 1}, {0, -55}, {560, 84}}, bike::kPanel, "button");
  ui::text(engine, canvas, "Title", {{0.5f, 1}, {0, -55}, {540, 70}}, "Bike Showroom", 50, bike::kGold).bold = true;
  shop.Score = &cashBox(engine, canvas, "Score");
  // The component sits on the canvas and gets its label a few lines below, after the band, so that
  // the name appears over the band.
  auto& name = canvas.AddComponent<ModelName>();
  name.shop = &shop;
  ui::image(engine, canvas, "NameBand", {{0.5f, 1}, {0, -122}, {300, 44}}, {0.08f, 0.12f, 0.22f, 0.7f}, "button");
  name.label = &ui::text(engine, canvas, "BikeName", {{0.5f, 1}, {0, -122}, {290, 40}}, "", 28, bike::kWhite);
  Button& home = ui::button(engine, canvas, "HomeButton", {{0, 1}, {90, -50}, {150, 64}}, "Home", bike::kLight);
  // Bound with AddPersistent, whose handler gets the plain Component. That is enough here, because
  // only the engine is needed to load a scene.
  home.onClick.AddPersistent(shop, [](Component& c) { c.engine().scenes().LoadScene(scene::BikeDeliveries); });
  ui::onClick(arrow(engine, canvas, "Back", "<", -80), shop, [](inAppPurchase& s) { s.Back(); });
  ui::onClick(arrow(engine, canvas, "Next", ">", 80), shop, [](inAppPurchase& s) { s.Next(); });

  // This button and Buy have the same place and size, so only one of them should be visible at a
  // time. The shop gets both objects, as `play` and `buy`, to switch between them.
  Button& select = ui::button(engine, canvas, "Select", {{0.5f, 0}, {0, 80}, {300, 96}}, "RIDE", bike::kGreen);
  select.gameObject().transform().Find("Text")->gameObject().GetComponent<Text>()->fontSize = 44;
  ui::onClick(select, shop, [](inAppPurchase& s) { s.Select(); });
  shop.play = &select.gameObject();
  // The button's own label stays empty because its face is put together from three children: a
  // word, a banknote and the price. As children they hide and show with the button.
  Button& buy = ui::button(engine, canvas, "Buy", {{0.5f, 0}, {0, 80}, {300, 96}}, "", bike::kGold);
  ui::text(engine, buy.gameObject(), "Label", {{0.5f, 0.5f}, {-85, 0}, {120, 60}}, "BUY", 40, {0.15f, 0.12f, 0.05f, 1}).bold = true;
  ui::image(engine, buy.gameObject(), "Cash", {{0.5f, 0.5f}, {0, 0}, {48, 48}}, bike::kCash, "cash");
  shop.price = &ui::text(engine, buy.gameObject(), "price", {{0.5f, 0.5f}, {95, 0}, {130, 60}}, "0", 36, {0.15f, 0.12f, 0.05f, 1});
  shop.price->alignment = TextAnchor::MiddleLeft;
  ui::onClick(buy, shop, [](inAppPurchase& s) { s.Buy(); });
  shop.buy = &buy.gameObject();

  GameObject& buyWindow = window(engine, canvas, "Buywindow", "Buy this bike?", "It is yours to ride in every level.", bike::kGold);
  ui::onClick(ui::button(engine, buyWindow, "BuyNow", {{0.5f, 0.5f}, {-120, -110}, {200, 70}}, "Buy now", bike::kGreen), shop,
              [](inAppPurchase& s) { s.BuyNow(); });
  ui::onClick(ui::button(engine, buyWindow, "BuyLater", {{0.5f, 0.5f}, {120, -110}, {200, 70}}, "Later", bike::kLight), shop,
              [](inAppPurchase& s) { s.BuyLater(); });
  shop.Buywindow = &buyWindow;
  GameObject& notEnough = window(engine, canvas, "NotEnoughMoney", "Not enough cash",
                                 "Deliver more cargo, or watch a video for 500 cash.", kRed);
  // The callback may arrive after the scene has gone, so it holds the shop weakly and does nothing
  // once the shop no longer exists. The 500 in the window's text is wording only: no amount is
  // passed from here.
  bindRewarded(ui::button(engine, notEnough, "AfterVideoComp", {{0.5f, 0.5f}, {-120, -110}, {220, 70}}, "Watch video", bike::kBlue),
               [life = Weak<inAppPurchase>(&shop)] {
                 if (life) life->AfterVideoComp();
               });
  ui::onClick(ui::button(engine, notEnough, "Ok", {{0.5f, 0.5f}, {120, -110}, {200, 70}}, "Ok", bike::kLight), shop,
              [](inAppPurchase& s) { s.Ok(); });
  shop.NotEnoughMoney = &notEnough;

  // The windows are listed before the canvas, whose button leaves the scene, so that an open
  // window can be answered first. A button is given either by its name under the panel or by
  // pointer.
  auto& back = canvas.AddComponent<BackKey>();
  back.add(buyWindow, "BuyLater");
  back.add(notEnough, "Ok");
  back.add(canvas, &home);
}

// The picture shop: one bike picture at a time with its stat bars.
void scenes::buildInApp(Engine& engine) {
  const auto room = assets::bikeShowroom();
  loadPrices(room);
  GameObject& canvas = ui::canvas(engine, "Canvas");
  ui::image(engine, canvas, "Background", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, {0.14f, 0.2f, 0.34f, 1});
  ui::image(engine, canvas, "Floor", {{0.5f, 0}, {0, 120}, {1280, 240}}, {0.1f, 0.14f, 0.24f, 1});
  ui::image(engine, canvas, "TitleBand", {{0.5f, 1}, {0, -55}, {560, 84}}, bike::kPanel, "button");
  ui::text(engine, canvas, "Title", {{0.5f, 1}, {0, -55}, {540, 70}}, "Bike Garage", 50, bike::kGold).bold = true;

  GameObject& shopObject = engine.CreateObject("Purchase");
  auto& shop = shopObject.AddComponent<Purchase>();
  shop.touchSource = &shopObject.AddComponent<AudioSource>();
  shop.Sound_Touch = sounds::pickup();
  // Set before the "Goal" label further down, which prints this number.
  shop.AdsToWatch = room.adsToWatch;
  for (const auto& b : room.bikes) {
    // Pictures are found by the bike's name: "Motorbike1" uses the sprite "bike_Motorbike1".
    // PlayerShow and PlayerPrice grow in step, so one index serves both.
    shop.PlayerShow.push_back({b.spec.name, sprites::named("bike_" + b.spec.name)});
    shop.PlayerPrice.push_back(b.price);
  }
  shop.ScoreMenu = &cashBox(engine, canvas, "ScoreMenu");

  ui::image(engine, canvas, "PictureFrame", {{0.5f, 0.5f}, {-170, 10}, {640, 400}}, {0.95f, 0.96f, 1, 1}, "button");
  // The picture is 20 smaller than its frame both ways, which leaves a rim of 10 around it.
  shop.iapBikeImage = &ui::image(engine, canvas, "iapBikeImage", {{0.5f, 0.5f}, {-170, 10}, {620, 380}}, bike::kWhite);
  // front() must not be called on an empty list. bikeShowroom() falls back to its built-in bikes,
  // so in practice there is a first picture.
  if (!shop.PlayerShow.empty()) shop.iapBikeImage->sprite = shop.PlayerShow.front().sprite;
  // Lies in the picture's top right corner: its right edge is at 130 and the picture's at 140, and
  // both end at a height of 200.
  Image& badge = ui::image(engine, canvas, "purchasedImg", {{0.5f, 0.5f}, {50, 175}, {160, 50}}, bike::kGreen, "button");
  ui::text(engine, badge.gameObject(), "Text", {{0.5f, 0.5f}, {0, 0}, {150, 44}}, "OWNED", 28, bike::kWhite).bold = true;
  shop.purchasedImg = &badge.gameObject();

  // The stat bars beside the picture.
  ui::image(engine, canvas, "SpecPanel", {{0.5f, 0.5f}, {345, 10}, {340, 400}}, bike::kPanel, "button");
  shop.Score_Txt = &ui::text(engine, canvas, "Score_Txt", {{0.5f, 0.5f}, {345, 160}, {300, 60}}, "Free", 40, bike::kGold);
  shop.Score_Txt->bold = true;
  const char* names[] = {"Power", "Weight", "Grip", "Nitro"};
  // Pointers to the shop's own bar fields, so that the loop can fill them. Names, bars and tints
  // are matched by position and have to be reordered together.
  Image** bars[] = {&shop.power_br, &shop.weight_bar, &shop.grip_bar, &shop.nitro_bar};
  const Color tints[] = {{0.95f, 0.4f, 0.3f, 1}, {0.4f, 0.7f, 0.95f, 1}, {0.4f, 0.85f, 0.45f, 1}, {0.95f, 0.75f, 0.2f, 1}};
  for (int i = 0; i < 4; ++i) {
    // The rows step down by 62: 90, 28, -34 and -96. In each, the label sits 18 above that height
    // and the bar 8 below it.
    const float y = 90.0f - 62.0f * static_cast<float>(i);
    ui::text(engine, canvas, std::string(names[i]) + "Label", {{0.5f, 0.5f}, {345, y + 18}, {280, 30}}, names[i], 22, bike::kLight)
        .alignment = TextAnchor::MiddleLeft;
    ui::image(engine, canvas, std::string(names[i]) + "Back", {{0.5f, 0.5f}, {345, y - 8}, {280, 18}}, {0.2f, 0.24f, 0.34f, 1});
    // Covers exactly the same area as the dark bar behind it, which shows through where this one
    // is not filled. With a fill of 0 the bars start out empty.
    Image& bar = ui::image(engine, canvas, std::string(names[i]) + "_bar", {{0.5f, 0.5f}, {345, y - 8}, {280, 18}}, tints[i]);
    bar.type = Image::Type::Filled;
    bar.fillAmount = 0;
    *bars[i] = &bar;
  }

  ui::onClick(arrow(engine, canvas, "Prev", "<", -80), shop, [](Purchase& s) { s.Prev(); });
  ui::onClick(arrow(engine, canvas, "Next", ">", 80), shop, [](Purchase& s) { s.Next(); });
  Button& home = ui::button(engine, canvas, "HomeButton", {{0, 1}, {90, -50}, {150, 64}}, "Home", bike::kLight);
  ui::onClick(home, shop, [](Purchase& s) { s.HomeButton(); });

  Button& buy = ui::button(engine, canvas, "ItemShow", {{0.5f, 0}, {-170, 70}, {280, 90}}, "BUY", bike::kGold);
  ui::onClick(buy, shop, [](Purchase& s) { s.ItemShow(); });
  shop.BuyButton = &buy.gameObject();
  // Buy and Ride share one place. Hiding Buy here means the scene opens with Ride until the shop
  // decides otherwise.
  buy.gameObject().SetActive(false);
  Button& play = ui::button(engine, canvas, "PlayLevel", {{0.5f, 0}, {-170, 70}, {280, 90}}, "RIDE", bike::kGreen);
  ui::onClick(play, shop, [](Purchase& s) { s.PlayLevel(); });
  shop.PlayButton = &play.gameObject();

  Image& offer = ui::image(engine, canvas, "BikesWatchVideo", {{0.5f, 0}, {365, 70}, {420, 90}}, bike::kPanel, "button");
  Button& watch = ui::button(engine, offer.gameObject(), "WatchVideo", {{0.5f, 0.5f}, {-95, 0}, {200, 70}}, "Watch video", bike::kBlue);
  // One callback serves both video buttons of this scene, the offer beside the picture and the one
  // in the "NotEnough" window. The weak pointer turns it into a no-op if the shop has gone by the
  // time the video ends.
  const auto watched = [life = Weak<Purchase>(&shop)] {
    if (life) life->WatchVideo(1);
  };
  bindRewarded(watch, watched);
  shop.adsWatched_txt = &ui::text(engine, offer.gameObject(), "adsWatched_txt", {{0.5f, 0.5f}, {110, 12}, {80, 40}}, "0", 30, bike::kGold);
  // Reads on from the counter above it, as in "0" and "of 5 unlocks all". Only the counter is
  // handed to the shop, because the goal stays fixed while the scene lives.
  ui::text(engine, offer.gameObject(), "Goal", {{0.5f, 0.5f}, {110, -22}, {180, 30}}, "of " + std::to_string(shop.AdsToWatch) + " unlocks all", 17, bike::kLight);
  shop.BikesWatchVideo = &offer.gameObject();

  GameObject& confirm = window(engine, canvas, "BuyCanvas", "Buy this bike?", "The cash is taken from your balance.", bike::kGold);
  ui::onClick(ui::button(engine, confirm, "Buy_item", {{0.5f, 0.5f}, {-120, -110}, {200, 70}}, "Yes", bike::kGreen), shop,
              [](Purchase& s) { s.Buy_item(); });
  ui::onClick(ui::button(engine, confirm, "No_Buy", {{0.5f, 0.5f}, {120, -110}, {200, 70}}, "No", bike::kLight), shop,
              [](Purchase& s) { s.No_Buy(); });
  shop.BuyCanvas = &confirm;
  GameObject& notEnough = window(engine, canvas, "NotEnough", "Not enough cash", "Watch a video for 100 cash.", kRed);
  bindRewarded(ui::button(engine, notEnough, "WatchVideo", {{0.5f, 0.5f}, {-120, -110}, {220, 70}}, "Watch video", bike::kBlue),
               watched);
  Button& close = ui::button(engine, notEnough, "Close", {{0.5f, 0.5f}, {120, -110}, {200, 70}}, "Close", bike::kLight);
  // Closing needs no Purchase method, so the handler ignores its component and hides the captured
  // window itself.
  close.onClick.AddPersistent(shop, [&notEnough](Component&) { notEnough.SetActive(false); });
  shop.NotEnough = &notEnough;
  GameObject& unlocked = window(engine, canvas, "UnlockConfirmation", "All bikes unlocked!", "Thanks for watching. Every bike is yours.", bike::kGreen);
  Button& great = ui::button(engine, unlocked, "Great", {{0.5f, 0.5f}, {0, -110}, {200, 70}}, "Great", bike::kGreen);
  // After hiding the window, one step back and one forward make the shop go through its display
  // again, so that it can show the bikes as unlocked. The casts hold because the handler is bound
  // to `shop`, which is a Purchase.
  great.onClick.AddPersistent(shop, [&unlocked](Component& c) {
    unlocked.SetActive(false);
    static_cast<Purchase&>(c).Prev();
    static_cast<Purchase&>(c).Next();
  });
  shop.UnlockConfirmation = &unlocked;

  // The same order as in the model shop, with the "UnlockConfirmation" window put first and the
  // canvas with its Home button last.
  auto& back = canvas.AddComponent<BackKey>();
  back.add(unlocked, &great);
  back.add(confirm, "No_Buy");
  back.add(notEnough, &close);
  back.add(canvas, &home);
}

}  // namespace ct
