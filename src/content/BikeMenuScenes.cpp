/*
 * Builds two bike menu scenes, one around GameStart and one around MainMenu. Each builder creates
 * the menu component first, makes it the target of the button clicks, and stores pointers to
 * texts, images and windows in its fields, so the component works on widgets created here. Small
 * helpers shared by both scenes draw the backdrop, the counters and the question windows. The
 * score text is handed to the menu, while the cash text beside it is fed by a component of its
 * own.
 */
#include <memory>
#include <string>

#include "content/Bind.h"
#include "content/FrontendAssets.h"
#include "content/LevelSounds.h"
#include "content/Scenes.h"
#include "content/Sprites.h"
#include "content/UiKit.h"
#include "content/UiPalette.h"
#include "game/common/SceneNames.h"
#include "game/frontend/GameStart.h"
#include "game/frontend/MainMenu.h"
#include "game/progress/CoinWallet.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

namespace bike = ui::bikePalette;

// Callers hang their buttons on the returned shade, so switching that one object off hides the
// frame, the texts and the buttons together. Whether the window starts hidden is left to the
// caller. Offsets count upwards from the centre: the frame runs from -190 to 190, the title sits
// at 130 and the usual button row at -110.
GameObject& window(Engine& engine, GameObject& canvas, const std::string& name, const std::string& title,
                   const std::string& body) {
  GameObject& shade = ui::fill(engine, canvas, name);
  ui::onWindowLayer(shade);
  shade.AddComponent<Image>().color = bike::kShade;
  ui::image(engine, shade, "Frame", {{0.5f, 0.5f}, {0, 0}, {620, 380}}, ui::opaque(bike::kPanel), "button");
  ui::text(engine, shade, "Title", {{0.5f, 0.5f}, {0, 130}, {560, 60}}, title, 40, bike::kGold).bold = true;
  ui::text(engine, shade, "Body", {{0.5f, 0.5f}, {0, 40}, {540, 100}}, body, 27, bike::kWhite);
  return shade;
}

// The cash balance, read each frame, so cash won or spent on another screen shows at once.
class CashBalance : public Behaviour<CashBalance> {
 public:
  // Filled in by scoreAndCash after the component has been added, which is why Update tests it
  // first.
  Text* shown = nullptr;
  void Update() override {
    // Read from the wallet itself: `PlayerData` keeps the last balance its buyers read.
    if (shown) shown->text = std::to_string(CoinWallet::current().balance(CoinWallet::kCurrency));
  }
  // A pointer to another object has to go through the map, so that a cloned menu can write to its
  // own text. A new pointer field belongs here as well.
  void Remap(const CloneMap& map) override { map(shown); }
};

// A number in the top-left corner with its icon, and its caption over it.
Text& counter(Engine& engine, GameObject& parent, const std::string& box, float y, std::string_view icon, Color tint,
              const std::string& caption, const std::string& valueName) {
  // The box hangs from the parent's top-left corner: 210 wide and centred 130 in, it runs from 25
  // to 235. Its icon and texts are anchored to the box, so moving the box moves them all.
  GameObject& b = ui::image(engine, parent, box, {{0, 1}, {130, y}, {210, 62}}, bike::kPanel, "button").gameObject();
  ui::image(engine, b, "Icon", {{0, 0.5f}, {36, 0}, {46, 46}}, tint, icon);
  ui::text(engine, b, "Caption", {{0, 0.5f}, {135, 14}, {140, 24}}, caption, 17, bike::kLight).alignment = TextAnchor::MiddleLeft;
  Text& value = ui::text(engine, b, valueName, {{0, 0.5f}, {135, -11}, {140, 34}}, "0", 28, bike::kGold);
  value.alignment = TextAnchor::MiddleLeft;
  value.bold = true;
  return value;
}

// The menu's score, and under it the cash its shops take.
Text& scoreAndCash(Engine& engine, GameObject& parent, const std::string& caption, const std::string& valueName) {
  // At a height of 62 the two boxes cover -14 to -76 and -84 to -146, which leaves a gap of 8
  // between them. Only the score goes back to the caller, since the menu has no need to write the
  // cash.
  Text& score = counter(engine, parent, "ScoreBox", -45, "star", bike::kGold, caption, valueName);
  Text& cash = counter(engine, parent, "CashBox", -115, "cash", bike::kCash, "Cash", "Cash");
  parent.AddComponent<CashBalance>().shown = &cash;
  return score;
}

// A template so that the click handler gets the menu by its own type, GameStart or MainMenu, and
// can call its methods without a cast. The button is returned for callers that go on to change its
// text or picture.
template <class T, class F>
Button& button(Engine& engine, GameObject& parent, T& target, const std::string& name, const std::string& label, Vec2 anchor,
               Vec2 at, Vec2 size, Color color, F call) {
  Button& b = ui::button(engine, parent, name, {anchor, at, size}, label, color);
  ui::onClick(b, target, call);
  return b;
}

// Has to run before the other widgets of a screen are created, because the background covers the
// full 1280 by 720 and the rest must appear over it.
void backdrop(Engine& engine, GameObject& canvas, const std::string& title, const std::string& subtitle, Color sky) {
  ui::image(engine, canvas, "Background", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, sky);
  ui::image(engine, canvas, "Road", {{0.5f, 0}, {0, 90}, {1280, 180}}, {0.22f, 0.23f, 0.26f, 1});
  // Eight dashes, 80 wide and 160 apart, centred at 80, 240 and so on up to 1200. The gaps are 80
  // wide too, and 40 is left over at either end of the 1280.
  for (int i = 0; i < 8; ++i)
    ui::image(engine, canvas, "Dash" + std::to_string(i), {{0, 0}, {80.0f + 160.0f * static_cast<float>(i), 90}, {80, 10}},
              {0.95f, 0.9f, 0.6f, 1});
  ui::image(engine, canvas, "TitleBand", {{0.5f, 1}, {0, -150}, {800, 130}}, bike::kPanel, "button");
  ui::text(engine, canvas, "Title", {{0.5f, 1}, {0, -135}, {780, 80}}, title, 62, bike::kGold).bold = true;
  ui::text(engine, canvas, "Subtitle", {{0.5f, 1}, {0, -190}, {780, 30}}, subtitle, 24, bike::kLight);
}

}  // namespace

// The bike deliveries' menu (GameStart): play opens the model shop.
void scenes::buildBikeDeliveries(Engine& engine) {
  const auto links = assets::links();
  GameObject& soundManager = engine.CreateObject("SoundManager");
  soundManager.tag = "SoundManager";
  auto& music = soundManager.AddComponent<AudioSource>();
  music.clip = sounds::gameplayLoop();
  music.loop = true;
  music.playOnAwake = true;
  music.music = true;

  GameObject& canvas = ui::canvas(engine, "Canvas");
  backdrop(engine, canvas, "Bike Deliveries", "park the cargo on the spot before the clock runs out", {0.95f, 0.6f, 0.35f, 1});
  GameObject& menuObject = engine.CreateObject("GameStart");
  auto& menu = menuObject.AddComponent<GameStart>();
  menu.storeDetailsPage = links.storeDetails;
  menu.publisherPage = links.publisher;
  menu.rateApp = engine.application().identifier;
  menu.rateNowApp = engine.application().identifier + ".bikes";
  menu.VolumeOnB = sprites::named("sound_on");
  menu.VolumeOff = sprites::named("sound_off");

  // The delivery levels' running total ("TotalScore").
  menu.totalScore = &scoreAndCash(engine, canvas, "Total score", "totalScore");

  // The label is reached as the child named "Text". The chain uses the result directly, so it
  // depends on ui::button keeping that name.
  button(engine, canvas, menu, "play", "PLAY", {0.5f, 0.5f}, {0, -10}, {340, 110}, bike::kGreen, [](GameStart& m) { m.PlayLevel(); })
      .gameObject().transform().Find("Text")->gameObject().GetComponent<Text>()->fontSize = 50;
  button(engine, canvas, menu, "Rate", "Rate", {0.5f, 0}, {-330, 230}, {200, 64}, bike::kLight, [](GameStart& m) { m.Rate(); });
  button(engine, canvas, menu, "More", "More games", {0.5f, 0}, {-110, 230}, {200, 64}, bike::kLight, [](GameStart& m) { m.More(); });
  // Made with the plain helper because no GameStart method is involved: the handler needs only the
  // engine, which it reaches through the component it is bound to.
  Button& home = ui::button(engine, canvas, "HomeButton", {{0.5f, 0}, {110, 230}, {200, 64}}, "Main menu", bike::kLight);
  home.onClick.AddPersistent(menu, [](Component& c) { c.engine().scenes().LoadScene(scene::MainMenu); });
  button(engine, canvas, menu, "Exit", "Exit", {0.5f, 0}, {330, 230}, {200, 64}, bike::kLight, [](GameStart& m) { m.Exit(); });

  Button& volume = button(engine, canvas, menu, "VolumeButton", "", {1, 1}, {-60, -50}, {84, 84}, bike::kWhite,
                          [](GameStart& m) { m.Volume_Button(); });
  // The menu keeps the button's Image, since the picture on it is what tells sound on from sound
  // off. The label is empty for the same reason.
  menu.VolumeButton = volume.gameObject().GetComponent<Image>();
  // Copies VolumeOnB, so the sprites have to be assigned to the menu before this point.
  menu.VolumeButton->sprite = menu.VolumeOnB;
  Image& track = ui::image(engine, canvas, "Sound_slider", {{1, 1}, {-260, -50}, {220, 18}}, {0.2f, 0.24f, 0.34f, 1}, "button");
  auto& slider = track.gameObject().AddComponent<Slider>();
  menu.Sound_slider = &slider;
  // The new value is dropped because SetSound takes no argument and the menu already holds this
  // slider. The menu is captured by reference and must therefore live as long as the slider does.
  slider.onValueChanged.push_back([&menu](float) { menu.SetSound(); });
  // The two step buttons ask for a tenth less or more, for instance 0.4 or 0.6 from 0.5. They find
  // the slider through the menu, so Sound_slider must be set first.
  button(engine, canvas, menu, "VolumeDown", "-", {1, 1}, {-395, -50}, {44, 44}, bike::kLight,
         [](GameStart& m) { m.Sound_slider->setValue(m.Sound_slider->value() - 0.1f); });
  button(engine, canvas, menu, "VolumeUp", "+", {1, 1}, {-125, -50}, {44, 44}, bike::kLight,
         [](GameStart& m) { m.Sound_slider->setValue(m.Sound_slider->value() + 0.1f); });

  GameObject& rate = window(engine, canvas, "RateWind", "Before you go", "Would you rate Bike Deliveries?");
  button(engine, rate, menu, "RateNow", "Rate now", {0.5f, 0.5f}, {-120, -110}, {200, 70}, bike::kGreen, [](GameStart& m) { m.RateNow(); });
  button(engine, rate, menu, "RateLater", "Later", {0.5f, 0.5f}, {120, -110}, {200, 70}, bike::kLight, [](GameStart& m) { m.RateLater(); });
  // The two rating buttons are children of the window and disappear with it here.
  rate.SetActive(false);
  menu.RateWind = &rate;
  GameObject& exit = window(engine, canvas, "ExitWind", "Leave the game?", "Your cash and bikes are kept.");
  button(engine, exit, menu, "ExitNow", "Exit", {0.5f, 0.5f}, {-120, -110}, {200, 70}, bike::kBlue, [](GameStart& m) { m.ExitNow(); });
  button(engine, exit, menu, "ExitLater", "Stay", {0.5f, 0.5f}, {120, -110}, {200, 70}, bike::kGreen, [](GameStart& m) { m.ExitLater(); });
  menu.ExitWind = &exit;
}

// The bike showroom's menu (MainMenu): play opens the picture shop 2 s after the click.
void scenes::buildBikeShowroom(Engine& engine) {
  const auto links = assets::links();
  GameObject& canvas = ui::canvas(engine, "Canvas");
  // Music and menu share one object in this scene, while the deliveries' menu keeps its music on a
  // separate SoundManager.
  GameObject& menuObject = engine.CreateObject("MainMenu");
  auto& music = menuObject.AddComponent<AudioSource>();
  music.clip = sounds::gameplayLoop();
  music.loop = true;
  music.playOnAwake = true;
  music.music = true;
  auto& menu = menuObject.AddComponent<MainMenu>();
  menu.sound_touch = sounds::pickup();
  menu.storeDetailsPage = links.storeDetails;
  menu.publisherPage = links.publisher;
  menu.on = sprites::named("sound_on");
  menu.off = sprites::named("sound_off");

  // The first screen hangs from this panel and not from the canvas. One switch on the panel thus
  // covers the backdrop, counters and buttons, while the windows further down are children of the
  // canvas and stay independent of it.
  GameObject& main = ui::fill(engine, canvas, "MainPanel");
  backdrop(engine, main, "Bike Showroom", "pick a bike and ride the town freely", {0.35f, 0.62f, 0.88f, 1});
  menu.MainPanel = &main;
  // The score this menu's video reward raises ("PlayerScore").
  menu.Score = &scoreAndCash(engine, main, "Bonus score", "PlayerScore");
  button(engine, main, menu, "PlayLevel", "PLAY", {0.5f, 0.5f}, {0, -10}, {340, 110}, bike::kGreen, [](MainMenu& m) { m.play(); })
      .gameObject().transform().Find("Text")->gameObject().GetComponent<Text>()->fontSize = 50;
  // The bottom row holds four buttons 200 wide, placed 220 apart. That leaves gaps of 20 and spans
  // -430 to 430 around the middle.
  button(engine, main, menu, "settings", "Settings", {0.5f, 0}, {-330, 230}, {200, 64}, bike::kLight, [](MainMenu& m) { m.settings(); });
  button(engine, main, menu, "RateWin", "Rate", {0.5f, 0}, {-110, 230}, {200, 64}, bike::kLight, [](MainMenu& m) { m.RateWin(); });
  button(engine, main, menu, "moregames", "More games", {0.5f, 0}, {110, 230}, {200, 64}, bike::kLight, [](MainMenu& m) { m.moregames(); });
  button(engine, main, menu, "exit", "Exit", {0.5f, 0}, {330, 230}, {200, 64}, bike::kLight, [](MainMenu& m) { m.exit(); });
  // With the bottom row full, this button goes beside the sound button: its right edge is 150 from
  // the screen's edge and the sound button begins at 102.
  Button& home = ui::button(engine, main, "HomeButton", {{1, 1}, {-250, -50}, {200, 64}}, "Main menu", bike::kLight);
  home.onClick.AddPersistent(menu, [](Component& c) { c.engine().scenes().LoadScene(scene::MainMenu); });
  Button& volume = button(engine, main, menu, "triggerAudio", "", {1, 1}, {-60, -50}, {84, 84}, bike::kWhite,
                          [](MainMenu& m) { m.triggerAudio(); });
  menu.volumeBtn = volume.gameObject().GetComponent<Image>();
  // The first picture follows the engine's volume as it is when the scene is built: 0 shows "off",
  // anything above it shows "on".
  menu.volumeBtn->sprite = engine.audio().volume > 0 ? menu.on : menu.off;

  // The three steering choices are 170 wide and 190 apart, so 20 lies between them. Ok has a row
  // of its own below, because choosing a way to steer and closing the window are separate calls.
  GameObject& settings = window(engine, canvas, "Settings", "Steering", "How do you want to steer?");
  button(engine, settings, menu, "optTilt", "Tilt", {0.5f, 0.5f}, {-190, -40}, {170, 70}, bike::kBlue, [](MainMenu& m) { m.optTilt(); });
  button(engine, settings, menu, "optTouch", "Touch", {0.5f, 0.5f}, {0, -40}, {170, 70}, bike::kBlue, [](MainMenu& m) { m.optTouch(); });
  button(engine, settings, menu, "optSteer", "Wheel", {0.5f, 0.5f}, {190, -40}, {170, 70}, bike::kBlue, [](MainMenu& m) { m.optSteer(); });
  button(engine, settings, menu, "Ok", "Ok", {0.5f, 0.5f}, {0, -130}, {200, 64}, bike::kLight, [](MainMenu& m) { m.Ok(); });
  menu.Settings = &settings;
  GameObject& rate = window(engine, canvas, "Rate", "Enjoying the ride?", "Tell us with a rating in the store.");
  button(engine, rate, menu, "Now", "Rate now", {0.5f, 0.5f}, {-120, -110}, {200, 70}, bike::kGreen, [](MainMenu& m) { m.Now(); });
  button(engine, rate, menu, "later", "Later", {0.5f, 0.5f}, {120, -110}, {200, 70}, bike::kLight, [](MainMenu& m) { m.later(); });
  menu.Rate = &rate;
  GameObject& exit = window(engine, canvas, "Exit", "Leave the game?", "Your bikes are kept.");
  button(engine, exit, menu, "yespressed", "Exit", {0.5f, 0.5f}, {-120, -110}, {200, 70}, bike::kBlue, [](MainMenu& m) { m.yespressed(); });
  button(engine, exit, menu, "Nopressed", "Stay", {0.5f, 0.5f}, {120, -110}, {200, 70}, bike::kGreen, [](MainMenu& m) { m.Nopressed(); });
  menu.Exit = &exit;
}

}  // namespace ct
