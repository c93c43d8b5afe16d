/*
 * Builds the garage's screens as a tree of UI objects under one root and stores pointers to the
 * parts that change at run time in the InAppManager. Presses and slider moves go the other way:
 * the handlers attached here call the manager's methods, which receive the work of choosing,
 * buying and painting. Small helpers make the repeated pieces, one builder fills each larger
 * panel, and buildGarageUi joins them and sets what is visible at first. Several handlers hold
 * references to the manager, the menu panel or the panels themselves, so those objects must live
 * as long as the UI; the config is read only while building.
 */
#include "content/GarageUi.h"

#include "content/Bind.h"
#include "content/ModeTitles.h"
#include "content/UiKit.h"
#include "content/UiPalette.h"
#include "game/cameras/CameraController.h"
#include "game/frontend/ColorPaletteController.h"
#include "game/frontend/InAppManager.h"
#include "game/frontend/Menu.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiMaterial.h"

namespace ct {
namespace {

namespace garage = ui::garagePalette;
const Color kTrack{0.22f, 0.25f, 0.34f, 1};

Text& label(Engine& engine, GameObject& parent, const char* name, ui::Place place, std::string_view content, int size,
            Color color = garage::kWhite, TextAnchor align = TextAnchor::MiddleCenter) {
  Text& t = ui::text(engine, parent, name, place, content, size, color);
  t.alignment = align;
  return t;
}

// The amount's text is handed back through `out`, so the caller can keep it in the manager and
// update it later. It reads "0" until then.
GameObject& coinsBox(Engine& engine, GameObject& parent, const char* textName, Text*& out) {
  GameObject& box = ui::image(engine, parent, "CoinsBox", {{1, 1}, {-150, -50}, {240, 64}}, garage::kPanel, "button").gameObject();
  ui::image(engine, box, "CoinIcon", {{0, 0.5f}, {32, 0}, {44, 44}}, garage::kWhite, "coin");
  out = &label(engine, box, textName, {{0.5f, 0.5f}, {20, 0}, {160, 50}}, "0", 32);
  out->bold = true;
  return box;
}

// Makes a hidden window with a title, a body line and an OK button that only hides it again. The
// body starts empty; a caller that wants to fill it passes `body`, and one that doesn't passes
// null. `bodyName` names the text object.
GameObject& windowPanel(Engine& engine, GameObject& parent, const char* name, const char* title, Text** body,
                        const char* bodyName = "Body") {
  GameObject& shade = ui::fill(engine, parent, name);
  ui::onWindowLayer(shade);
  shade.AddComponent<Image>().color = garage::kShade;
  ui::image(engine, shade, "Frame", {{0.5f, 0.5f}, {0, 0}, {600, 340}}, ui::opaque(garage::kPanel), "button");
  label(engine, shade, "Title", {{0.5f, 0.5f}, {0, 110}, {560, 60}}, title, 38, garage::kYellow).bold = true;
  Text& t = label(engine, shade, bodyName, {{0.5f, 0.5f}, {0, 20}, {540, 90}}, "", 28);
  if (body) *body = &t;
  Button& ok = ui::button(engine, shade, "Ok", {{0.5f, 0.5f}, {0, -105}, {200, 70}}, "OK", garage::kGreen);
  // The handler refers to the window's own object, so pressing OK needs no help from the manager.
  ok.onClick.AddPersistent(ok, [&shade](Component&) { shade.SetActive(false); });
  shade.SetActive(false);
  return shade;
}

// `y` is measured from the panel's top edge, so it is negative. In the 380 wide stats panel the
// name starts at 110 - 90 = 20 and the track ends at 265 + 95 = 360, which leaves 20 on both
// sides.
void statBar(Engine& engine, GameObject& parent, const char* name, float y, Image*& out) {
  label(engine, parent, name, {{0, 1}, {110, y}, {180, 30}}, name, 22, {0.85f, 0.9f, 1, 1}, TextAnchor::MiddleLeft);
  // The track ends as far inside the panel's right edge as the names start from its left.
  ui::image(engine, parent, std::string(name) + "Track", {{0, 1}, {265, y}, {190, 18}}, kTrack, "button");
  Image& fill = ui::image(engine, parent, std::string(name) + "Bar", {{0, 1}, {265, y}, {190, 18}}, garage::kYellow);
  // The fill has the same place and size as the track, and shows a horizontal part of itself
  // instead of being resized. The amount is left to whoever holds `out`.
  fill.type = Image::Type::Filled;
  fill.fillMethod = Image::FillMethod::Horizontal;
  out = &fill;
}

// The caption sits 30 units above the slider's centre and takes its anchor and width, so moving
// `place` moves both together.
Slider& slider(Engine& engine, GameObject& parent, const char* name, const char* caption, ui::Place place, float low,
               float high, float value) {
  label(engine, parent, (std::string(name) + "Label").c_str(), {place.anchor, {place.position.x, place.position.y + 30},
        {place.size.x, 28}}, caption, 20, {0.85f, 0.9f, 1, 1});
  GameObject& object = ui::rect(engine, parent, name, place);
  auto& s = object.AddComponent<Slider>();
  s.minValue = low;
  s.maxValue = high;
  // Setting the starting value must not count as a move by the player, so no change handler is
  // told of it.
  s.setValueWithoutNotify(value);
  return s;
}

// Fills the main garage view: coins, stats, vehicle choice, price, camera sliders and the ways to
// the paint and wardrobe screens. The manager's pointers are set along the way, so its methods can
// reach these parts once the panel is in use.
void buildVehiclePanel(Engine& engine, GameObject& panel, InAppManager& garage, const assets::GarageConfig& config,
                       Menu& menu, GameObject& menuPanel, GameObject& root) {
  coinsBox(engine, panel, "CoinsPanelValue", garage.CoinsPanelValue);
  Button& back = ui::button(engine, panel, "BackBtn", {{0, 1}, {100, -50}, {160, 64}}, "Back");
  // The event passes back the component it was registered with, here the menu, which makes the
  // cast valid. The camera is sent back before the menu panel is shown again.
  back.onClick.AddPersistent(menu, [&menuPanel](Component& c) {
    static_cast<Menu&>(c).campositionchanger("back");
    menuPanel.SetActive(true);
  });
  (void)root;

  GameObject& stats = ui::image(engine, panel, "StatsPanel", {{0, 1}, {210, -200}, {380, 170}}, garage::kPanel, "button")
                          .gameObject();
  statBar(engine, stats, "Speed", -40, garage.ImageUpgradePanelValue[0]);
  statBar(engine, stats, "Brakes", -85, garage.ImageUpgradePanelValue[1]);
  statBar(engine, stats, "Handling", -130, garage.ImageUpgradePanelValue[2]);

  Button& previous = ui::button(engine, panel, "PreviouCar", {{0, 0.5f}, {90, 0}, {100, 120}}, "<", garage::kWhite);
  ui::onClick(previous, garage, [](InAppManager& g) { g.PreviouCar(); });
  Button& next = ui::button(engine, panel, "NextCar", {{1, 0.5f}, {-90, 0}, {100, 120}}, ">", garage::kWhite);
  ui::onClick(next, garage, [](InAppManager& g) { g.NextCar(); });
  // The arrows get a larger font through the child named "Text" that ui::button gives them. The
  // result of Find is not checked, so this depends on that name.
  for (auto* b : {&previous, &next})
    b->gameObject().transform().Find("Text")->gameObject().GetComponent<Text>()->fontSize = 56;

  garage.Lock = &ui::image(engine, panel, "Lock", {{0.5f, 0.5f}, {0, 40}, {90, 104}}, {0.95f, 0.95f, 1, 0.95f}, "lock")
                     .gameObject();
  ui::image(engine, panel, "PriceBox", {{0.5f, 0}, {0, 200}, {260, 56}}, garage::kPanel, "button");
  garage.PricePanelValue = &label(engine, panel, "PricePanelValue", {{0.5f, 0}, {0, 200}, {240, 50}}, "Free", 30, garage::kYellow);
  garage.PriceCoin = &ui::image(engine, panel, "PriceCoin", {{0.5f, 0}, {-85, 200}, {36, 36}}, garage::kWhite, "coin").gameObject();
  // The price reads "Free" at first, so the coin beside it starts hidden.
  garage.PriceCoin->SetActive(false);
  Button& select = ui::button(engine, panel, "SelectBtn", {{0.5f, 0}, {0, 110}, {300, 96}}, "Play", garage::kGreen);
  garage.SelectBtn = &select;
  // The caption must be looked up before it is renamed on the next line, because Find("Text")
  // would no longer match it afterwards.
  garage.ButtonText = select.gameObject().transform().Find("Text")->gameObject().GetComponent<Text>();
  garage.ButtonText->gameObject().name = "ButtonText";
  garage.ButtonText->fontSize = 40;
  garage.ButtonText->bold = true;
  ui::onClick(select, garage, [](InAppManager& g) { g.SelectUnlock(); });

  Button& paint = ui::button(engine, panel, "BtnUpgrade", {{1, 0}, {-130, 200}, {200, 70}}, "Paint", garage::kBlue);
  garage.BtnUpgrade = &paint;
  // The orbit camera lets the camera fly to the colour panel's view, and afterwards takes
  // up the garage view again.
  ui::onClick(paint, garage, [](InAppManager& g) {
    // The camera may be unset or carry no orbit controller; the colour panel is opened in either
    // case.
    if (auto* orbit = g.MainCamera ? g.MainCamera->GetComponent<CameraController>() : nullptr) orbit->setEnabled(false);
    g.color_panel_and_other_things();
  });
  Button& wardrobe = ui::button(engine, panel, "GarageWardrobe", {{1, 0}, {-130, 115}, {200, 70}}, "Wardrobe", garage::kBlue);
  ui::onClick(wardrobe, garage, [](InAppManager& g) { g.Character_scene_call(); });

  ui::image(engine, panel, "SlidersPanel", {{0, 0}, {160, 168}, {300, 190}}, garage::kPanel, "button");
  garage.ZoominoutSlider = &slider(engine, panel, "ZoominoutSlider", "Zoom", {{0, 0}, {160, 200}, {240, 40}}, 35, 70, 55);
  // The handler drops the new value and calls the manager without it. The slider's pointer is
  // stored before the handler is attached, so the manager already has it when the first move
  // arrives.
  garage.ZoominoutSlider->onValueChanged.push_back([&garage](float) { garage.zoom_slider(); });
  garage.RotateSlider = &slider(engine, panel, "RotateSlider", "Turntable", {{0, 0}, {160, 110}, {240, 40}}, 0, 90, 12);
  garage.RotateSlider->onValueChanged.push_back([&garage](float) { garage.rotate_slider(); });

  // The list of vehicles: the first child of each button holds its index.
  GameObject& list = ui::rect(engine, panel, "Slider_buttons", {{0.5f, 1}, {0, -50}, {600, 60}});
  // The count is a float so that half a step survives the division; whole-number division would
  // push an even row off centre.
  const float n = static_cast<float>(config.vehicles.size());
  for (std::size_t i = 0; i < config.vehicles.size(); ++i) {
    // Centres the row on the list. Four vehicles land at -222, -74, 74 and 222; with buttons 140
    // wide they are 8 apart and span 584 of the list's 600 units. Five would span 732.
    const float x = (static_cast<float>(i) - (n - 1) / 2) * 148;
    Button& b = ui::button(engine, list, "Vehicle" + std::to_string(i), {{0.5f, 0.5f}, {x, 0}, {140, 52}}, "",
                           {0.92f, 0.94f, 1, 1});
    // The index is stored as text in a hidden child, and has to be created before the name's label
    // to come first among them.
    Text& index = label(engine, b.gameObject(), "Index", {{0.5f, 0.5f}, {0, 0}, {10, 10}}, std::to_string(i), 10);
    index.gameObject().SetActive(false);
    label(engine, b.gameObject(), "Text", {{0.5f, 0.5f}, {0, 0}, {136, 48}}, config.vehicles[i].name, 20,
          {0.1f, 0.1f, 0.1f, 1});
    // The pointer is copied into the handler, as this local is gone after each pass of the loop.
    // It tells the manager which button was pressed.
    GameObject* pressed = &b.gameObject();
    b.onClick.AddPersistent(garage, [pressed](Component& c) { static_cast<InAppManager&>(c).Slider_buttons(*pressed); });
  }
}

// Builds the paint screen on the left half, with the wheel, the price and the Buy and Done
// buttons. The palette turns the player's touch into a colour and reports it through
// `colorChanged`.
void buildColourPanel(Engine& engine, GameObject& panel, InAppManager& garage, const assets::GarageConfig& config) {
  Text* coins = nullptr;
  coinsBox(engine, panel, "color_coinsText", coins);
  garage.color_coinsText = coins;
  ui::image(engine, panel, "WheelBack", {{0, 0.5f}, {300, 0}, {500, 660}}, garage::kPanel, "button");
  label(engine, panel, "ColourTitle", {{0, 0.5f}, {300, 290}, {460, 50}}, "Paint your ride", 34, garage::kYellow).bold = true;

  Image& wheel = ui::image(engine, panel, "ColorWheel", {{0, 0.5f}, {300, 55}, {380, 380}}, garage::kWhite);
  // The wheel gets a material of its own, which the palette below shares. What the palette changes
  // in it therefore shows on this image.
  wheel.material = std::make_shared<UiMaterial>();
  wheel.material->shader = "ColorWheel";
  wheel.material->SetFloat("_Sat", 1);
  wheel.material->SetFloat("_Val", 1);
  wheel.raycastTarget = false;
  // The marker is 34 across and 166 above the centre, so it covers 149 to 183: outside the colour
  // disc's radius of 71 and inside the wheel's 190.
  GameObject& picker = ui::image(engine, wheel.gameObject(), "Picker", {{0.5f, 0.5f}, {0, 166}, {34, 34}}, garage::kWhite,
                                 "knob").gameObject();
  Image& picked = ui::image(engine, wheel.gameObject(), "PickedColor", {{0.5f, 0.5f}, {0, 0}, {142, 142}}, garage::kWhite, "knob");
  picked.raycastTarget = false;
  garage.pickedColorImage = &picked;
  garage.colorwheel = &wheel.gameObject();

  auto& palette = wheel.gameObject().AddComponent<ColorPaletteController>();
  palette.picker = picker.GetComponent<RectTransform>();
  palette.pickedColorImage = &picked;
  palette.colorWheelMat = wheel.material;
  // One turn passes through every hue, so the ring shows them all and turns with the finger.
  palette.wheelsCount = 1;
  // Half a segment, so the marker starts in the middle of one rather than on a border.
  palette.startingAngle = 180.0f / static_cast<float>(palette.totalNumberofColors);
  // Colour changes are passed on only while a current manager exists and its colour panel flag is
  // set, so changes reported at other times don't repaint the vehicle.
  palette.colorChanged = [&garage] {
    if (InAppManager* g = InAppManager::ins.get(); g && g->iscolorpanel) garage.color_changer();
  };

  ui::image(engine, panel, "PriceBox", {{0, 0.5f}, {300, -177}, {260, 50}}, {0.05f, 0.07f, 0.14f, 0.8f}, "button");
  ui::image(engine, panel, "PriceCoin", {{0, 0.5f}, {215, -177}, {36, 36}}, garage::kWhite, "coin");
  garage.color_pricetext = &label(engine, panel, "color_pricetext", {{0, 0.5f}, {310, -177}, {150, 44}},
                                  std::to_string(config.colourPrice), 30, garage::kYellow);
  Button& buy = ui::button(engine, panel, "BuyColor", {{0, 0.5f}, {190, -268}, {200, 72}}, "Buy", garage::kGreen);
  ui::onClick(buy, garage, [](InAppManager& g) { g.select_color(); });
  Button& close = ui::button(engine, panel, "ColorBack", {{0, 0.5f}, {410, -268}, {200, 72}}, "Done");
  // Undoes what Paint did to the camera. The offset is worked out before the orbit is switched on,
  // so it resumes from the garage view: with the view at (0, 3, -6) and the target at (0, 1, 0) it
  // is (0, 2, -6). If the controller, view or target is unset, the orbit's state is left as it
  // was.
  ui::onClick(close, garage, [](InAppManager& g) {
    g.color_to_inapp();
    auto* orbit = g.MainCamera ? g.MainCamera->GetComponent<CameraController>() : nullptr;
    if (!orbit || !g.campos || !orbit->targetObject) return;
    orbit->_cameraOffset = g.campos->transform().position() - orbit->targetObject->transform().position();
    orbit->setEnabled(true);
  });
}

// The full-size image shades the garage behind the window, and the frame is drawn opaque so that
// nothing shows through the choices.
void buildModePanel(Engine& engine, GameObject& panel, InAppManager& garage) {
  ui::onWindowLayer(panel);
  panel.AddComponent<Image>().color = garage::kShade;
  // Its edges keep clear of the garage's stats: one lying along an edge would peek past it.
  ui::image(engine, panel, "Frame", {{0.5f, 0.5f}, {0, 0}, {940, 520}}, ui::opaque(garage::kPanel), "button");
  label(engine, panel, "Title", {{0.5f, 0.5f}, {0, 190}, {800, 60}}, "Choose a mode", 42, garage::kYellow).bold = true;
  const struct {
    const char* mode;
    const char* caption;
    Color color;
  } modes[] = {{"Free", "Ride freely, no clock", garage::kBlue},
               {"Cofee", "Deliver each order\nbefore time runs out", garage::kGreen},
               {"Stunt", "Tricky roads, tight times", {0.95f, 0.5f, 0.25f, 1}}};
  for (int i = 0; i < 3; ++i) {
    // The three columns stand at -280, 0 and 280. Buttons 240 wide leave gaps of 40 and reach 400
    // from the centre, within the frame's 470.
    const float x = -280.0f + 280.0f * static_cast<float>(i);
    Button& b = ui::button(engine, panel, modes[i].mode, {{0.5f, 0.5f}, {x, 20}, {240, 150}}, modeTitle(modes[i].mode),
                           modes[i].color);
    b.gameObject().transform().Find("Text")->gameObject().GetComponent<Text>()->fontSize = 38;
    label(engine, panel, "Caption", {{0.5f, 0.5f}, {x, -88}, {260, 56}}, modes[i].caption, 20, {0.85f, 0.9f, 1, 1});
    // The handler owns a copy of the mode's key, which goes to the manager exactly as spelled in
    // the table. The player sees modeTitle's text instead, so a caption can change without
    // touching the key.
    const std::string mode = modes[i].mode;
    b.onClick.AddPersistent(garage, [mode](Component& c) { static_cast<InAppManager&>(c).Mode_Selection(mode); });
  }
  Button& back = ui::button(engine, panel, "ModeBack", {{0.5f, 0.5f}, {0, -195}, {200, 64}}, "Back");
  back.onClick.AddPersistent(garage, [&panel](Component&) { panel.SetActive(false); });
}

}  // namespace

// Call this once the config is loaded. The vehicle panel is the only one left active under the
// root, so it is what appears when the root is shown.
GameObject& buildGarageUi(Engine& engine, GameObject& canvas, InAppManager& garage, const assets::GarageConfig& config,
                          Menu& menu, GameObject& menuPanel) {
  GameObject& root = ui::fill(engine, canvas, "GaragePanels");
  GameObject& vehicles = ui::fill(engine, root, "InappPanel");
  buildVehiclePanel(engine, vehicles, garage, config, menu, menuPanel, root);
  garage.InappPanel = &vehicles;

  GameObject& colours = ui::fill(engine, root, "colorPanel");
  buildColourPanel(engine, colours, garage, config);
  // Each panel is hidden after it has been filled, and the manager gets its pointer so that it can
  // be shown later.
  colours.SetActive(false);
  garage.colorPanel = &colours;

  GameObject& modes = ui::fill(engine, root, "modepanel");
  buildModePanel(engine, modes, garage);
  modes.SetActive(false);
  garage.modepanel = &modes;

  garage.WarnPanel = &windowPanel(engine, root, "WarnPanel", "Not enough coins", &garage.WarnText, "WarnText");
  // This must follow the windowPanel call, which is what sets WarnText.
  garage.WarnText->text = "Earn coins in the levels or watch a video.";
  garage.buysuccess = &windowPanel(engine, root, "buysuccess", "Purchased!", nullptr);
  // The whole tree starts hidden, whatever the state of the panels inside it, until the caller
  // activates the returned root.
  root.SetActive(false);
  return root;
}

}  // namespace ct
