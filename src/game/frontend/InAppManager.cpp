/*
 * Shows one vehicle of Obj at a time and sells vehicles and paint for coins. index is the vehicle
 * on show; the browsing methods change it, switch the models, then refresh the lock, label and
 * bars. The main button's label is also its state: Lock_Unlock writes "Play" or "Unlock", and
 * SelectUnlock acts on that text. A payment hands purchase::buy the settings it grants, and the
 * vehicle's own fields follow once the outcome is Bought. Paint is previewed on the material alone
 * until select_color buys it.
 */
#include "game/frontend/InAppManager.h"

#include <algorithm>

#include "game/common/SceneNames.h"
#include "game/common/SetActive.h"
#include "game/common/WholeNumber.h"
#include "game/frontend/Purchase.h"
#include "game/frontend/vRotateObject.h"
#include "game/progress/CoinWallet.h"
#include "game/progress/SavedKeys.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/animation/Tween.h"
#include "runtime/render/Camera.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

void setText(Text* text, std::string_view value) {
  if (text) text->text = std::string(value);
}
void storeColour(SavedSettings& settings, int vehicle, Color c) {
  settings.SetFloat(keys::color_r(vehicle), c.r);
  settings.SetFloat(keys::color_g(vehicle), c.g);
  settings.SetFloat(keys::color_b(vehicle), c.b);
  settings.SetFloat(keys::color_a(vehicle), c.a);
}
// Colours the material and nothing else: Vehicle_colour keeps the last bought paint, which
// color_to_inapp needs to undo a preview.
void paint(CarsInfo& car, Color c) {
  if (car.Vehicle_material) car.Vehicle_material->color = c;
}

}  // namespace

Color boughtColour(const SavedSettings& settings, int vehicle) {
  // A vehicle added after the first garage start has no keys: it stays white, not invisible.
  return {settings.GetFloat(keys::color_r(vehicle), 1), settings.GetFloat(keys::color_g(vehicle), 1),
          settings.GetFloat(keys::color_b(vehicle), 1), settings.GetFloat(keys::color_a(vehicle), 1)};
}

void InAppManager::Awake() {
  ins = Weak<InAppManager>(this);
  TotalVehicles = static_cast<int>(Obj.size());
  // An index past the end falls back to the last vehicle, and an empty list gives 0.
  index = std::clamp(index, 0, std::max(0, TotalVehicles - 1));
  auto& settings = engine().settings();
  // An empty list leaves the flag unset, so the first start that does have vehicles still gets
  // this setup.
  if (settings.GetInt(keys::FTINAPP) == 0 && !Obj.empty()) {
    // First garage start: the start vehicle is free and every vehicle keeps the paint it came
    // with as its bought colour (the level shows that colour), all in one write.
    const int start = index;
    purchase::buy(engine(), 0, [&](SavedSettings& s) {
      s.SetInt(keys::FTINAPP, 1);
      s.SetInt(keys::CarPurchase(start), 1);
      for (int i = 0; i < TotalVehicles; ++i) storeColour(s, i, Obj[static_cast<std::size_t>(i)].Vehicle_colour);
    });
    for (int i = 0; i < TotalVehicles; ++i) {
      CarsInfo& car = Obj[static_cast<std::size_t>(i)];
      // From here the saved keys decide: the loop at the end of Awake unlocks the start vehicle
      // again from its CarPurchase key.
      car.isunlock = false;
      paint(car, car.Vehicle_colour);
    }
  }
  showCoins();
  for (int i = 0; i < TotalVehicles; ++i)
    if (settings.GetInt(keys::CarPurchase(i)) == 1) Obj[static_cast<std::size_t>(i)].isunlock = true;
}

void InAppManager::Start() {
  started_ = true;
  On_Start();
}

// started_ keeps an OnEnable that comes before Start from doing the setup early; later ones repeat
// it, so reopening the garage refreshes everything.
void InAppManager::OnEnable() {
  if (started_) On_Start();
}

void InAppManager::On_Start() {
  TotalVehicles = static_cast<int>(Obj.size());
  if (Obj.empty()) return;
  // Every visit begins at the first vehicle, whichever was last chosen for play; OnDisable leaves
  // that same model switched on.
  index = 0;
  auto& settings = engine().settings();
  for (int i = 0; i < TotalVehicles; ++i) {
    CarsInfo& car = Obj[static_cast<std::size_t>(i)];
    if (settings.GetInt(keys::CarPurchase(i)) == 1) car.isunlock = true;
    car.Vehicle_colour = boughtColour(settings, i);
    show(i, i == index);
  }
  // The coin text was last written on the previous visit; Paint goes by the balance now.
  showCoins();
  // Has to follow showCoins, because setUpgradeClickable decides by the coin text.
  Lock_Unlock();
  UpgradePanelValueUpdater();
}

void InAppManager::Update() {
  showCoins();
  if (Obj.empty()) return;
  if (Camera* cam = camera()) {
    const float target = shown().fov;
    // Closes a share of the gap each frame: at 0.02 s that is 5%, so going from 60 to 40 the first
    // step reaches 59. The cap at 1 makes a frame longer than 0.4 s land on the target instead of
    // overshooting.
    cam->fieldOfView += (target - cam->fieldOfView) * std::min(1.0f, engine().time().deltaTime * 2.5f);
  }
}

void InAppManager::OnDisable() {
  // Leaving the scene: a camera taken out of its dying rig now would outlive the scene.
  if (gameObject().destroyed()) return;
  if (MainCamera) MainCamera->transform().SetParent(nullptr);
  for (int i = 0; i < static_cast<int>(Obj.size()); ++i) show(i, i == 0);
}

void InAppManager::Remap(const CloneMap& map) {
  for (auto& car : Obj) map(car.Vehicles);
  for (auto*& bar : ImageUpgradePanelValue) map(bar);
  map(Lock), map(SelectBtn), map(PricePanelValue), map(PriceCoin), map(CoinsPanelValue), map(ButtonText), map(BtnUpgrade);
  map(WarnPanel), map(WarnText), map(modepanel), map(MainCamera), map(rotobject), map(campos);
  map(InappPanel), map(colorPanel), map(ZoominoutSlider), map(RotateSlider), map(color_pricetext);
  map(color_coinsText), map(colorwheel), map(colorcampos), map(buysuccess), map(pickedColorImage);
}

Camera* InAppManager::camera() const { return MainCamera ? MainCamera->GetComponent<Camera>() : nullptr; }

void InAppManager::show(int vehicle, bool on) {
  if (vehicle < 0 || vehicle >= static_cast<int>(Obj.size())) return;
  setActive(Obj[static_cast<std::size_t>(vehicle)].Vehicles, on);
}

void InAppManager::showCoins() {
  setText(CoinsPanelValue, std::to_string(CoinWallet::current().balance(CoinWallet::kCoins)));
}

// Only ever switches the button on; Lock_Unlock and SelectUnlock switch it off. When the text
// reads "0" the button stays as it was.
void InAppManager::setUpgradeClickable() {
  if (BtnUpgrade && CoinsPanelValue && CoinsPanelValue->text != "0") BtnUpgrade->interactable = true;
}

void InAppManager::Lock_Unlock() {
  if (Obj.empty()) return;
  const CarsInfo& car = shown();
  if (car.isunlock) {
    setActive(Lock, false);
    setText(ButtonText, "Play");
    setUpgradeClickable();
    setText(PricePanelValue, "Free");
    setActive(PriceCoin, false);
  } else {
    setActive(Lock, true);
    setActive(PriceCoin, true);
    setText(ButtonText, "Unlock");
    if (BtnUpgrade) BtnUpgrade->interactable = false;
    setText(PricePanelValue, std::to_string(car.CarPrice));
  }
}

void InAppManager::UpgradePanelValueUpdater() {
  if (Obj.empty()) return;
  const CarsInfo& car = shown();
  // The order has to match the bars in ImageUpgradePanelValue, and the values are used as fill
  // amounts without scaling.
  const float fills[3] = {car.Speed, car.BrakeTorque, car.Sensitivity};
  for (std::size_t i = 0; i < 3; ++i)
    if (ImageUpgradePanelValue[i]) ImageUpgradePanelValue[i]->fillAmount = fills[i];
}

void InAppManager::NextCar() {
  if (Obj.empty()) return;
  const int before = index;
  index = (index + 1) % TotalVehicles;
  show(index, true);
  // With a single vehicle the index wraps to itself, and hiding "before" would hide the only
  // model.
  if (before != index) show(before, false);
  Lock_Unlock();
  // The bars are the shown vehicle's, whichever way it was reached.
  UpgradePanelValueUpdater();
}

void InAppManager::PreviouCar() {
  if (Obj.empty()) return;
  const int before = index;
  // The count is added first because % keeps a negative sign: with three vehicles, 0 steps back to
  // 2, not -1.
  index = (index - 1 + TotalVehicles) % TotalVehicles;
  show(index, true);
  if (before != index) show(before, false);
  Lock_Unlock();
  // The bars are the shown vehicle's, whichever way it was reached.
  UpgradePanelValueUpdater();
}

// The button carries its vehicle's number as text under its first child, counted from zero: "2"
// picks the third vehicle. A button without that label, or with a number outside the list, does
// nothing.
void InAppManager::Slider_buttons(GameObject& pressed) {
  if (Obj.empty() || pressed.transform().childCount() == 0) return;
  Text* label = pressed.transform().GetChild(0).gameObject().GetComponentInChildren<Text>();
  if (!label) return;
  const int picked = wholeNumber(label->text);
  if (picked < 0 || picked >= TotalVehicles) return;
  // Hidden before the new one is shown, so pressing the current vehicle's own button leaves it
  // visible.
  show(index, false);
  index = picked;
  show(index, true);
  Lock_Unlock();
  UpgradePanelValueUpdater();
}

void InAppManager::SelectUnlock() {
  if (!ButtonText || Obj.empty()) return;
  const std::string label = ButtonText->text;
  if (label == "Play") {
    if (BtnUpgrade) BtnUpgrade->interactable = false;
    engine().settings().SetInt(keys::CurrentVehicleIndex, index);
    setActive(modepanel, true);
  } else if (label == "Unlock") {
    if (BtnUpgrade) BtnUpgrade->interactable = false;
    CarsInfo& car = shown();
    const int vehicle = index;
    // Asks the saved key, not isunlock, so a vehicle that is already owned is never charged for
    // twice.
    if (engine().settings().GetInt(keys::CarPurchase(vehicle)) == 1) {
      // Unlocked already (the label had not caught up): nothing to pay.
      car.isunlock = true;
      Lock_Unlock();
      return;
    }
    // The ownership key is set inside the purchase, so it is written only as part of the payment.
    // If the coins fall short the vehicle stays locked and the upgrade button stays off.
    const auto outcome = purchase::buy(engine(), car.CarPrice,
                                       [vehicle](SavedSettings& s) { s.SetInt(keys::CarPurchase(vehicle), 1); });
    if (outcome == purchase::Outcome::NotEnoughCoins) {
      setText(WarnText, kNotEnoughCoins);
      setActive(WarnPanel, true);
      return;
    }
    if (outcome != purchase::Outcome::Bought) return;
    // Comes before setUpgradeClickable, which reads this text: a purchase that spends the last
    // coin shows "0" and leaves the upgrade button off.
    showCoins();
    setText(ButtonText, "Play");
    setActive(Lock, false);
    car.isunlock = true;
    setText(PricePanelValue, "Unlocked");
    setActive(PriceCoin, false);
    setUpgradeClickable();
  }
}

void InAppManager::Mode_Selection(std::string_view val) {
  engine().settings().SetString(keys::Mode, val);
  engine().scenes().LoadScene(scene::LevelSelection);
}

void InAppManager::color_panel_and_other_things() {
  iscolorpanel = true;
  setActive(InappPanel, false);
  setActive(colorPanel, true);
  if (MainCamera && colorcampos) {
    // Detached first, so the camera no longer moves with rotobject while the colour panel is open;
    // color_to_inapp attaches it again.
    MainCamera->transform().SetParent(nullptr);
    Tween::To(*MainCamera, colorcampos->transform().position(), colorcampos->transform().rotation(), kCameraMove);
  }
  setText(color_coinsText, std::to_string(CoinWallet::current().balance(CoinWallet::kCoins)));
}

void InAppManager::color_changer() {
  if (Obj.empty() || !pickedColorImage) return;
  paint(shown(), pickedColorImage->color);
}

void InAppManager::select_color() {
  if (Obj.empty()) return;
  CarsInfo& car = shown();
  // The price charged is the one on the label, so the two cannot differ; without a label the paint
  // costs nothing.
  const int price = color_pricetext ? wholeNumber(color_pricetext->text) : 0;
  const Color colour = car.Vehicle_material ? car.Vehicle_material->color : car.Vehicle_colour;
  const int vehicle = index;
  // The paint the vehicle already wears was paid for once.
  if (colour == boughtColour(engine().settings(), vehicle)) {
    setActive(buysuccess, true);
    return;
  }
  const auto outcome =
      purchase::buy(engine(), price, [&](SavedSettings& s) { storeColour(s, vehicle, colour); });
  if (outcome == purchase::Outcome::NotEnoughCoins) {
    setActive(WarnPanel, true);
    return;
  }
  if (outcome != purchase::Outcome::Bought) return;
  setActive(buysuccess, true);
  // Updated only after payment, so leaving the panel without buying brings the old paint back.
  car.Vehicle_colour = colour;
  setText(color_coinsText, std::to_string(CoinWallet::current().balance(CoinWallet::kCoins)));
}

void InAppManager::color_to_inapp() {
  iscolorpanel = false;
  setActive(InappPanel, true);
  setActive(colorPanel, false);
  if (MainCamera && campos) {
    Tween::To(*MainCamera, campos->transform().position(), campos->transform().rotation(), kCameraMove);
    if (rotobject) MainCamera->transform().SetParent(&rotobject->transform());
  }
  // Drops whatever zoom the slider had set; from 60, Update eases to the shown vehicle's own fov.
  if (Camera* cam = camera()) cam->fieldOfView = 60;
  if (Obj.empty()) return;
  CarsInfo& car = shown();
  // The turntable is the vehicle's direct parent. Its speed is cleared because rotate_slider
  // leaves the last slider value in place.
  if (car.Vehicles)
    if (Transform* parent = car.Vehicles->transform().parent())
      if (auto* turntable = parent->gameObject().GetComponent<vRotateObject>()) turntable->rotationSpeed.y = 0;
  // Removes a preview that was not bought. After a purchase Vehicle_colour already holds the new
  // paint, so nothing changes.
  paint(car, car.Vehicle_colour);
  showCoins();
}

void InAppManager::zoom_slider() {
  if (Camera* cam = camera(); cam && ZoominoutSlider) cam->fieldOfView = ZoominoutSlider->value();
}

// Sets a turning speed, not an angle. It does nothing unless the shown vehicle's direct parent
// carries a vRotateObject.
void InAppManager::rotate_slider() {
  if (Obj.empty() || !RotateSlider || !shown().Vehicles) return;
  if (Transform* parent = shown().Vehicles->transform().parent())
    if (auto* turntable = parent->gameObject().GetComponent<vRotateObject>())
      turntable->rotationSpeed.y = RotateSlider->value();
}

void InAppManager::vcam() { setActive(campos, false); }

void InAppManager::Character_scene_call() { engine().scenes().LoadScene(scene::Customization); }

void InAppManager::Back() { engine().scenes().LoadScene(scene::MainMenu); }

}  // namespace ct
