#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "game/frontend/CarsInfo.h"
#include "runtime/Component.h"
#include "runtime/Weak.h"

namespace ct {

class Button;
class Camera;
class GameObject;
class Image;
class Slider;
class Text;

// The garage: one vehicle at a time on a turntable; step through them or pick one from the
// list, unlock with coins, paint with the colour wheel and buy the colour, then play, which
// opens the mode panel, whose buttons store "Mode" and open the level map.
class InAppManager : public Behaviour<InAppManager> {
 public:
  static inline Weak<InAppManager> ins;

  std::vector<CarsInfo> Obj;
  std::array<Image*, 3> ImageUpgradePanelValue{};  // Speed, BrakeTorque, Sensitivity
  float rotationspeed = 15;
  int TotalVehicles = 0;
  int index = 0;
  GameObject* Lock = nullptr;
  Button* SelectBtn = nullptr;
  Text* PricePanelValue = nullptr;
  GameObject* PriceCoin = nullptr;  // beside the price while it is one
  Text* CoinsPanelValue = nullptr;
  Text* ButtonText = nullptr;
  Button* BtnUpgrade = nullptr;
  GameObject* WarnPanel = nullptr;
  Text* WarnText = nullptr;
  GameObject* modepanel = nullptr;
  GameObject* MainCamera = nullptr;
  GameObject* rotobject = nullptr;
  GameObject* campos = nullptr;
  GameObject* InappPanel = nullptr;
  GameObject* colorPanel = nullptr;
  Slider* ZoominoutSlider = nullptr;
  Slider* RotateSlider = nullptr;
  Text* color_pricetext = nullptr;
  Text* color_coinsText = nullptr;
  GameObject* colorwheel = nullptr;
  bool iscolorpanel = false;
  GameObject* colorcampos = nullptr;
  GameObject* buysuccess = nullptr;
  // The wheel's picture of the picked colour, read by the preview.
  Image* pickedColorImage = nullptr;

  static constexpr float kCameraMove = 1.5f;
  static constexpr std::string_view kNotEnoughCoins = "You don't have enough coins";

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void Remap(const CloneMap& map) override;

  void NextCar();
  void PreviouCar();
  void Slider_buttons(GameObject& pressed);
  void SelectUnlock();
  void Mode_Selection(std::string_view val);
  void color_panel_and_other_things();
  void color_changer();
  void select_color();
  void color_to_inapp();
  void zoom_slider();
  void rotate_slider();
  void vcam();
  void Character_scene_call();
  void Back();

  void Lock_Unlock();
  void UpgradePanelValueUpdater();
  void On_Start();

  CarsInfo& shown() { return Obj[static_cast<std::size_t>(index)]; }

 private:
  void show(int vehicle, bool on);
  void showCoins();
  void setUpgradeClickable();
  Camera* camera() const;
  bool started_ = false;
};

// The colour bought for a vehicle, from its four saved keys (white where a key is missing).
Color boughtColour(const class SavedSettings& settings, int vehicle);

}  // namespace ct
