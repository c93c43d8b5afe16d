/*
 * Builds the main menu scene, which is also the garage: a showroom with one model per vehicle, the
 * menu panel over it, the garage panels, the pop-up windows, the music and a loading cover. Menu
 * and InAppManager are the two controllers, and most of the code creates widgets and stores
 * pointers to them in one or the other. The showroom comes first because it fills the garage's
 * vehicle list and camera fields, and the garage panels come before the back key, which looks into
 * them. The menu panel and both controllers end up switched off, in the care of the loading cover.
 */
#include "content/AdsContent.h"
#include "content/Bind.h"
#include "content/FrontendAssets.h"
#include "content/GarageUi.h"
#include "content/MenuMusic.h"
#include "content/RiderWardrobe.h"
#include "content/Scenes.h"
#include "content/ShowroomRoom.h"
#include "content/Splash.h"
#include "content/Sprites.h"
#include "content/UiKit.h"
#include "content/UiPalette.h"
#include "content/VehicleBuilder.h"
#include "content/VehicleCatalog.h"
#include "content/VehiclePaint.h"
#include "game/ads/AdsSequence.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/CameraZoom.h"
#include "game/cameras/DragRotate.h"
#include "game/common/BackKey.h"
#include "game/common/SceneNames.h"
#include "game/frontend/InAppManager.h"
#include "game/frontend/Menu.h"
#include "game/frontend/loadingPnl.h"
#include "game/frontend/musicmanager.h"
#include "game/frontend/privacy.h"
#include "game/frontend/sharetext.h"
#include "game/frontend/vRotateObject.h"
#include "game/progress/SavedKeys.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Rotation.h"
#include "runtime/SavedSettings.h"
#include "runtime/render/Camera.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

const Color kPanel{0.1f, 0.14f, 0.24f, 0.92f};
const Color kShade{0.05f, 0.07f, 0.14f, 0.55f};
const Color kYellow{0.98f, 0.78f, 0.2f, 1};
const Color kGreen{0.3f, 0.8f, 0.4f, 1};
const Color kBlue{0.3f, 0.6f, 0.95f, 1};
const Color kRed{0.92f, 0.32f, 0.3f, 1};

// Returns the full-size shade, not the frame, so switching the result on or off takes the dimming
// and the contents with it. Positions follow from the size: at 620 by 380 the title sits 140 above
// the middle and the body box is 560 by 180, which leaves the lower part for buttons. The window
// is left active; a caller that wants it hidden does so itself.
GameObject& window(Engine& engine, GameObject& parent, const std::string& name, const std::string& title,
                   const std::string& body, Vec2 size) {
  GameObject& shade = ui::fill(engine, parent, name);
  shade.AddComponent<Image>().color = kShade;
  // kPanel lets a little through, which would blend the menu into the window's text, so the frame
  // uses its opaque form.
  ui::image(engine, shade, "Frame", {{0.5f, 0.5f}, {0, 0}, size}, ui::opaque(kPanel), "button");
  ui::text(engine, shade, "Title", {{0.5f, 0.5f}, {0, size.y / 2 - 50}, {size.x - 40, 60}}, title, 40, kYellow).bold =
      true;
  ui::text(engine, shade, "Body", {{0.5f, 0.5f}, {0, 10}, {size.x - 60, size.y - 200}}, body, 26, ui::kWhite);
  return shade;
}

// Camera, showroom and one model per vehicle on its own turntable.
GameObject& buildShowroom(Engine& engine, InAppManager& garage, const assets::GarageConfig& config) {
  buildShowroomRoom(engine);
  GameObject& rig = engine.CreateObject("CameraRig");
  GameObject& cameraObject = engine.CreateObject("Main Camera", &rig);
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = {0.2f, 0.26f, 0.4f, 1};
  camera.drawGround = false;
  const Vec3 look{0, 0.75f, 0};
  const Vec3 at{-2.9f, 1.7f, -4.1f};
  cameraObject.transform().setPosition(at);
  // The view direction is the target minus the eye, here (2.9, -0.95, 4.1), so the camera starts
  // about 5.1 units from the point it looks at.
  cameraObject.transform().setRotation(lookRotation(look - at));
  auto& zoom = cameraObject.AddComponent<CameraZoom>();
  zoom.zoomMin = 35;
  zoom.zoomMax = 70;

  // Empty objects serve as saved camera poses for the garage. This one uses the same two points as
  // the camera itself, so the starting view and the saved one cannot drift apart.
  GameObject& campos = engine.CreateObject("campos");
  campos.transform().setPosition(at);
  campos.transform().setRotation(lookRotation(look - at));
  GameObject& colorcampos = engine.CreateObject("colorcampos");
  const Vec3 side{2.1f, 1.5f, -4.3f};
  colorcampos.transform().setPosition(side);
  // Seen from the other side and aimed 0.9 beside the vehicle's middle, so the vehicle stands off
  // centre in this view.
  colorcampos.transform().setRotation(lookRotation(Vec3{-0.9f, 0.7f, 0} - side));

  GameObject& target = engine.CreateObject("OrbitTarget");
  // The orbit turns about the very point the camera looks at, which keeps the vehicle in the
  // middle of the picture.
  target.transform().setPosition(look);
  auto& orbit = cameraObject.AddComponent<CameraController>();
  orbit.targetObject = &target;
  orbit.cameraFollowSmoothness = 0.15f;
  orbit.rotationSpeed = 4;

  garage.MainCamera = &cameraObject;
  garage.rotobject = &rig;
  garage.campos = &campos;
  garage.colorcampos = &colorcampos;

  GameObject& models = engine.CreateObject("Vehicles");
  const auto specs = assets::vehicles();
  // Garage entry i and vehicle spec i describe the same vehicle, and i is also the number under
  // which its paint is saved, so the lists must keep one order. The loop ends with the shorter
  // list: five entries and four specs give four models.
  for (std::size_t i = 0; i < config.vehicles.size() && i < specs.size(); ++i) {
    const auto& v = config.vehicles[i];
    GameObject& turntable = engine.CreateObject(v.name + " Turntable", &models);
    turntable.transform().localRotation = Quat::euler(0, 250, 0);  // three-quarters towards the camera
    auto& spin = turntable.AddComponent<vRotateObject>();
    spin.rotationSpeed = {0, 12, 0};
    // The vehicle the level drives, standing still on the plate.
    GameObject& model = buildVehicle(engine, specs[i], static_cast<int>(i), {0, 0, 0}, Quat::identity());
    // Parented by its local pose, the model takes on the plate's 250 degrees and turns with it.
    model.transform().SetParent(&turntable.transform(), false);
    makeShowroomPiece(model);
    model.AddComponent<MouseDragCarRot>();
    // Only a model with a rider under its frame gets the outfit; the others are passed over.
    if (Transform* rider = model.transform().Find("Frame/Rider")) addOutfitApplier(engine, rider->gameObject());
    CarsInfo car;
    car.carname = v.name;
    car.Vehicles = &model;
    car.CarPrice = v.price;
    // The record keeps the material the model is painted with, so a colour written to it later
    // repaints the model.
    car.Vehicle_material = sharePaint(model, v.color);
    // The catalogue's colour stays here even when a bought paint changes the material below.
    car.Vehicle_colour = v.color;
    // The paint bought in an earlier run, as the level shows it.
    if (engine.settings().HasKey(keys::color_r(static_cast<int>(i))))
      car.Vehicle_material->color = boughtColour(engine.settings(), static_cast<int>(i));
    car.Speed = v.speed;
    car.BrakeTorque = v.brake;
    car.Sensitivity = v.handling;
    car.fov = v.fov;
    garage.Obj.push_back(car);
    // The record has just been added, so the size is 1 only on the first pass: the first model
    // shows and the rest start hidden.
    model.SetActive(garage.Obj.size() == 1);
  }
  return cameraObject;
}

}  // namespace

// The doors to the two bike games.
void addBikeDoors(Engine& engine, GameObject& panel, Menu& menu) {
  // The first string is both the button's object name and the name of the scene it loads, so
  // renaming one here renames the other.
  const std::pair<const char*, const char*> doors[] = {{"BikeDeliveries", "Bike deliveries"}, {"BikeShowroom", "Bike showroom"}};
  float y = 40;
  for (auto [name, label] : doors) {
    Button& door = ui::button(engine, panel, name, {{1, 0.5f}, {-140, y}, {230, 76}}, label, kRed);
    // The scene name is copied into the listener, and the engine is reached through the component
    // passed in, so nothing here refers to this function's locals.
    door.onClick.AddPersistent(menu, [scene = std::string(name)](Component& c) { c.engine().scenes().LoadScene(scene); });
    // The doors are 76 high and 92 apart, at 40 and -52, which leaves a gap of 16.
    y -= 92;
  }
}

void scenes::buildMainMenu(Engine& engine) {
  const auto links = assets::links();
  const auto config = assets::garage();

  GameObject& garageObject = engine.CreateObject("InAppManager");
  auto& garage = garageObject.AddComponent<InAppManager>();
  // Set before the panels are built, so the garage already knows which vehicle it starts with.
  garage.index = config.startVehicle;
  buildShowroom(engine, garage, config);

  GameObject& canvas = ui::canvas(engine, "Canvas");

  // The menu panel over the showroom.
  GameObject& menuPanel = ui::fill(engine, canvas, "MenuPanel");
  menuPanel.AddComponent<Image>().color = {0.07f, 0.1f, 0.2f, 0.35f};
  ui::image(engine, menuPanel, "TitleBand", {{0.5f, 1}, {0, -95}, {760, 120}}, kPanel, "button");
  auto& title = ui::text(engine, menuPanel, "Title", {{0.5f, 1}, {0, -82}, {740, 80}}, "Courier Town", 64, kYellow);
  title.bold = true;
  ui::text(engine, menuPanel, "Subtitle", {{0.5f, 1}, {0, -134}, {740, 30}}, "deliver every order on time", 22,
           {0.85f, 0.9f, 1, 1});

  // Menu has an object of its own, apart from the panel, so hiding the panel on Play does not
  // switch off the controller.
  GameObject& menuObject = engine.CreateObject("Menu");
  auto& menu = menuObject.AddComponent<Menu>();
  menu.storeDetailsPage = links.storeDetails;
  menu.publisherPage = links.publisher;
  menu.sound_on = sprites::named("sound_on");
  menu.sound_off = sprites::named("sound_off");

  ui::image(engine, menuPanel, "CoinsBox", {{1, 1}, {-150, -50}, {240, 64}}, kPanel, "button");
  ui::image(engine, menuPanel, "CoinIcon", {{1, 1}, {-235, -50}, {44, 44}}, ui::kWhite, "coin");
  auto& coins = ui::text(engine, menuPanel, "menu_coins", {{1, 1}, {-130, -50}, {150, 50}}, "0", 32, ui::kWhite);
  coins.bold = true;
  menu.menu_coins = &coins;

  // Clear of the bottom banner's strip (up to 100 px from the bottom) with room to spare.
  Button& play = ui::button(engine, menuPanel, "Play", {{0.5f, 0}, {0, 180}, {340, 110}}, "PLAY", kGreen);
  // This relies on the button keeping its label in a child called "Text".
  play.gameObject().transform().Find("Text")->gameObject().GetComponent<Text>()->fontSize = 48;
  // The panel goes first, then the menu is told to move on to the garage.
  play.onClick.AddPersistent(menu, [&menuPanel](Component& c) {
    menuPanel.SetActive(false);
    static_cast<Menu&>(c).campositionchanger("play");
  });
  // The left column: the bottom strip is the banner's and the corner under the column the
  // promotion's, so nothing of the menu sits under either.
  Button& wardrobe = ui::button(engine, menuPanel, "Wardrobe", {{0, 1}, {140, -180}, {220, 64}}, "Wardrobe", kBlue);
  ui::onClick(wardrobe, menu, [](Menu& m) { m.Character_scene_call(); });
  // Play reaches 170 right of the middle and this button begins at 190, so the two stand 20 apart.
  Button& earn = ui::button(engine, menuPanel, "EarnCoins", {{0.5f, 0}, {300, 180}, {220, 90}}, "+1000 coins", kYellow);
  // The button's advert trigger asks the mediator for the video (placement 3); the menu pays
  // for each video watched to the end while it is enabled.
  menu.showRewardedAds = [](int placement) {
    if (AdsSequence::instance) AdsSequence::instance->ShowRewardedAds(placement);
  };
  // Returns the subscription's id, which the menu has to give back to unsubscribeRewarded to stop
  // being paid.
  menu.subscribeRewarded = [](std::function<void()> paid) {
    return AdsSequence::subscribeRewardedVideoAdCompleted(std::move(paid));
  };
  menu.unsubscribeRewarded = [](int id) { AdsSequence::unsubscribeRewardedVideoAdCompleted(id); };

  Button& sound = ui::button(engine, menuPanel, "Sound", {{0, 1}, {70, -50}, {84, 84}}, "", ui::kWhite);
  menu.sound_on_off_btn = sound.gameObject().GetComponent<Image>();
  menu.sound_on_off_btn->sprite = menu.sound_on;
  ui::onClick(sound, menu, [](Menu& m) { m.issound(); });
  Button& gear = ui::button(engine, menuPanel, "SettingsGear", {{0, 1}, {166, -50}, {84, 84}}, "\u2699", ui::kWhite);
  gear.gameObject().transform().Find("Text")->gameObject().GetComponent<Text>()->fontSize = 56;
  gear.onClick.AddPersistent(menu, [](Component& c) { c.engine().scenes().LoadScene(std::string(scene::Settings)); });

  // Rows are 72 apart and 64 high, carrying on below Wardrobe at -180. The code further down picks
  // the buttons by position in this list, so a new row belongs at the end or the indices must move
  // too.
  const struct {
    const char* name;
    const char* label;
    float y;  // from the top
  } smalls[] = {{"Rate", "Rate", -252}, {"More", "More games", -324}, {"Share", "Share", -396}, {"Exit", "Exit", -468}};
  Button* small[4];
  for (int i = 0; i < 4; ++i)
    small[i] = &ui::button(engine, menuPanel, smalls[i].name, {{0, 1}, {140, smalls[i].y}, {220, 64}},
                           smalls[i].label, {0.92f, 0.94f, 1, 1});
  ui::onClick(*small[1], menu, [](Menu& m) { m.more(); });
  auto& share = menuObject.AddComponent<sharetext>();
  share.subject = links.shareSubject;
  share.body = appDetailsUrl(links.storeDetails, engine.application().identifier);
  ui::onClick(*small[2], share, [](sharetext& s) { s.shareText(); });
  // Exit uses the same call as Play with another key. The text is passed as it stands, so its
  // spelling and capital letter matter.
  ui::onClick(*small[3], menu, [](Menu& m) { m.campositionchanger("Exit"); });
  addBikeDoors(engine, menuPanel, menu);

  // The windows dim everything under them, the adverts too.
  GameObject& windows = ui::canvas(engine, "Windows", ui::kWindowSortingOrder);

  // The rate-us window: "Rate" asks first.
  GameObject& rateWindow = window(engine, windows, "RateUsWindow", "Enjoying Courier Town?",
                                  "Tell us with a rating in the store.", {620, 380});
  auto& rateUs = rateWindow.AddComponent<RateUs>();
  // The component sits on the window it is given, so the buttons below can close it through RateUs
  // alone.
  rateUs.RateUsWindow = &rateWindow;
  Button& now = ui::button(engine, rateWindow, "RateNow", {{0.5f, 0.5f}, {-120, -120}, {200, 70}}, "Rate now", kGreen);
  // The window's own handler runs first, then the menu's; the menu is captured because a listener
  // has just one target.
  now.onClick.AddPersistent(rateUs, [&menu](Component& c) {
    static_cast<RateUs&>(c).now();
    menu.Rate();
  });
  Button& later = ui::button(engine, rateWindow, "RateLater", {{0.5f, 0.5f}, {120, -120}, {200, 70}}, "Later");
  ui::onClick(later, rateUs, [](RateUs& r) { r.Later(); });
  // Rate gets its listener only here, since the window it opens did not exist when the column was
  // built.
  small[0]->onClick.AddPersistent(menu, [&rateWindow](Component&) { rateWindow.SetActive(true); });

  // The video reward window.
  GameObject& reward = window(engine, windows, "RewardPanel", "Thanks for watching!", "", {560, 360});
  // The amount reads from just right of its coin, the pair about the window's middle.
  ui::image(engine, reward, "RewardCoin", {{0.5f, 0.5f}, {-70, 10}, {56, 56}}, ui::kWhite, "coin").raycastTarget = false;
  // The body text was left empty for this pair. The coin ends 42 left of the middle and the
  // amount's box starts at 36 left, a gap of 6.
  menu.reward_coins = &ui::text(engine, reward, "reward_coins", {{0.5f, 0.5f}, {44, 10}, {160, 70}}, "1000", 52, kYellow);
  // Aligned left, the amount stays next to the coin however many digits it has.
  menu.reward_coins->alignment = TextAnchor::MiddleLeft;
  Button& rewardOk = ui::button(engine, reward, "RewardOk", {{0.5f, 0.5f}, {0, -110}, {200, 70}}, "Collect", kGreen);
  rewardOk.onClick.AddPersistent(menu, [&reward](Component&) { reward.SetActive(false); });
  reward.SetActive(false);
  // Hidden until needed; the menu holds the pointer with which to bring it up.
  menu.reward_panel = &reward;

  // The coin button has no click listener of its own in this function, so its press gets to the
  // video through what is attached here.
  adscontent::attachMainMenuAdTriggers(engine, menuPanel, &play, &earn);

  // The garage's panels, hidden until "Play".
  GameObject& garagePanels = buildGarageUi(engine, canvas, garage, config, menu, menuPanel);
  // The menu gets the panels and the garage controller's object, the two things to show when it
  // hands over to the garage.
  menu.Upgradepanel = &garagePanels;
  menu.shopmanager = &garageObject;

  // Privacy window, shown until agreed.
  GameObject& policy = window(engine, windows, "PrivacyPanel", "Your privacy",
                              "Courier Town keeps your progress on this computer and sends anonymous game events. "
                              "Read the policy to learn more.",
                              {760, 420});
  auto& priv = policy.AddComponent<privacy>();
  // The window is left switched on, unlike the reward window, and its three buttons all go through
  // this component.
  priv.priv_Policy = &policy;
  priv.policyPage = links.privacy;
  Button& agree = ui::button(engine, policy, "Agree", {{0.5f, 0.5f}, {-200, -140}, {200, 70}}, "Agree", kGreen);
  ui::onClick(agree, priv, [](privacy& p) { p.Agree(); });
  Button& read = ui::button(engine, policy, "PolicyLink", {{0.5f, 0.5f}, {0, -140}, {180, 70}}, "Read");
  ui::onClick(read, priv, [](privacy& p) { p.link(); });
  Button& quit = ui::button(engine, policy, "PrivacyExit", {{0.5f, 0.5f}, {200, -140}, {180, 70}}, "Exit", kRed);
  ui::onClick(quit, priv, [](privacy& p) { p.Exit(); });

  // Menu music, one source across menu visits.
  GameObject& music = engine.CreateObject("Music");
  auto& source = music.AddComponent<AudioSource>();
  source.clip = sounds::menuMusic();
  source.loop = true;
  source.volume = 0.6f;
  source.playOnAwake = true;
  source.music = true;
  music.AddComponent<musicmanager>();

  // The loading overlay: the menu and the garage controller come up when it goes.
  GameObject& overlay = ui::canvas(engine, "loadingPnl", ui::kWindowSortingOrder + 10);
  // Boot's splash picture again, so the start shows one splash, not two.
  buildSplashPicture(engine, overlay);
  auto& cover = overlay.AddComponent<loadingPnl>();
  // The cover gets the same three objects that are switched off at the end of this function.
  // Anything else hidden there would need to be handed over here as well.
  cover.menupanel = &menuPanel;
  cover.menuscript = &menuObject;
  cover.Inapscript = &garageObject;
  // Boot has shown its splash while the advert configuration came in: a short cover will do.
  cover.loadingtime = 0.4f;

  // Escape closes the window on top, then steps back through the garage's panels; the
  // privacy window and the loading cover keep it.
  auto& back = engine.CreateObject("BackKey").AddComponent<BackKey>();
  back.add(policy, nullptr);
  back.add(overlay, nullptr);
  // From here on each window is paired with the button that closes it, so the key does just what a
  // click would.
  back.add(reward, &rewardOk);
  back.add(rateWindow, &later);
  // These panels come from the garage, so their buttons are given by name instead of by pointer.
  // The panels are dereferenced here and must have been built by now.
  back.add(*garage.WarnPanel, "Ok");
  back.add(*garage.buysuccess, "Ok");
  back.add(*garage.colorPanel, "ColorBack");
  back.add(*garage.modepanel, "ModeBack");
  // The button lies deeper in this panel, so a path is given, not a bare name.
  back.add(garagePanels, "InappPanel/BackBtn");

  // Switched off last, once all the wiring is done, so that neither controller runs under the
  // cover.
  menuPanel.SetActive(false);
  menuObject.SetActive(false);
  garageObject.SetActive(false);
}

}  // namespace ct
