#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/gameplay/LevelsInfo.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Math.h"
#include "runtime/Routine.h"
#include "runtime/Weak.h"

namespace ct {

class Animator;
class GameObject;
class Text;
class VehicleCamera1;
class VehicleCamera2;
class VehicleKit;

// Runs one delivery level: briefing, start, the clock and the arrow, checkpoints, the stop
// and cut-scene at each customer, the instruction panel between deliveries, and the
// completion or fail window. Every panel button goes through Panel_Buttons.
class GameManager : public Behaviour<GameManager> {
 public:
  static inline Weak<GameManager> Ins;
  // "Stunt" plays the records from this one on; the other modes those before it.
  static constexpr int kStuntRecord = 25;

  // Records of the scene.
  std::vector<LevelsInfo> Levels;
  std::vector<Players> Player;
  std::shared_ptr<VehicleKit> kit;

  // Controller state.
  int levelindex = 0;
  int SelectedCarNo = 0;
  bool istesting = false;
  int testing_level_no = 0;
  int testing_vehicle_no = 0;
  int ok_deliveries = 0;
  int no_of_checkpoints = 0;
  float time = 0;
  float temptime = 0;
  float totaltime = 0;
  float totaltimetemp = 0;
  float sec = 0;
  float min = 0;
  bool istimeActivate = false;
  bool is_short_time_panel = false;
  bool isLevelCompleted = false;
  int stars = 0;
  int totalScore = 0;
  int tempCoinCount = 0;
  Vec3 arrowtarget;
  Weak<GameObject> cutscenechar_clone;
  bool isengine = false;
  std::string Restart_scene_name = "MainScene";
  std::string Home_scene_name = "MainMenu";
  std::string Next_scene_name = "LevelSelection";
  GameObject* CutsceneCharacter = nullptr;

  // Panels and objects of the scene.
  GameObject *TimerPanel = nullptr, *displaySeconds = nullptr, *displayMinutes = nullptr;
  GameObject *LevelCompletionPanel = nullptr, *LevelFailWindow = nullptr, *LevelPausePanel = nullptr;
  GameObject *StartUpPanel = nullptr, *ScorePanelValue = nullptr;
  GameObject *canvasVehicleControl = nullptr, *canvasBikeControl = nullptr, *PauseBtn = nullptr;
  GameObject *Instruction_panel = nullptr, *faderpanel = nullptr, *Maincamera = nullptr;
  GameObject* StartCameraPostition = nullptr;
  Weak<GameObject> StartPhone, StartCharacter;
  GameObject *Time_short_panel = nullptr, *Techmeter = nullptr, *Deliveries_Panel = nullptr;
  std::vector<GameObject*> uistars;
  Animator* faderanimator = nullptr;
  // The follow cameras on the main camera.
  VehicleCamera1* bikeCamera = nullptr;
  VehicleCamera2* carCamera = nullptr;

  Text *StartUpPanelVal = nullptr, *Instruction_panel_val = nullptr, *customer_text_val = nullptr;
  Text *owner_reply_val = nullptr, *deliveries_text_val = nullptr, *remaining_deliveries = nullptr;
  Text *levelUpCoins = nullptr, *totalScoreUp = nullptr, *CompletionScorevalue = nullptr;
  Text *levelFailScore = nullptr, *totalScoreFail = nullptr;
  // Objects with an audio source each.
  GameObject *finish_sound = nullptr, *fail_sound = nullptr, *gameplay_sound = nullptr;
  GameObject *pickup_sound = nullptr, *CheckPoint_sound = nullptr, *female_thankyou = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Remap(const CloneMap& map) override;

  void Panel_Buttons(std::string_view val);
  void arrowtarget_updater();
  void checkpointsound();
  void finishsound();
  void freeze_all();
  void cutscene();
  void no_of_delivery_checker();
  void Welcomesound();
  void phonecall();
  void complete();
  void afterofferpanel();
  void coinsAddition();
  void Over();
  void istimeactive();
  void time_updater();
  void isfaderpanel(bool val);
  void gameplaysound();
  void failsound();
  void pickupsound();
  void Scores();
  void destroy_phone();
  void Instruction_panel_on_off(bool ison);
  void afterinstructions();
  void lives_checker();
  void gotomenu();
  void StartThings();
  Routine Instructions();
  Routine count_down();

  // The record of the level and of the vehicle being played.
  LevelsInfo& level() { return Levels[static_cast<std::size_t>(levelindex)]; }
  Players& vehicle() { return Player[static_cast<std::size_t>(SelectedCarNo)]; }
  bool hasLevel() const { return levelindex >= 0 && levelindex < static_cast<int>(Levels.size()); }
  bool hasVehicle() const { return SelectedCarNo >= 0 && SelectedCarNo < static_cast<int>(Player.size()); }
  // "Level" followed by the level index, as the event log names it.
  std::string levelName() const { return "Level" + std::to_string(levelindex); }
  // Seconds left on the level's clock when its completion window opened.
  float timeLeft() const { return secondsLeft_; }
  int deliveries() { return hasLevel() ? static_cast<int>(level().pizza_droppoint.size()) : 0; }

 private:
  float secondsLeft_ = 0;
  void StartLevel();
  void Next();
  void Restart();
  void Home();
  void Resume();
  void Pause();
  void EngineSwitch();
  void Respawn();
  void Ok();
  void Nothing() {}
  void muteVehicle();
  void stopDriving();
  void unmute();
  void switchCamera(bool on);
  float deliveryTime(int delivery);
  std::string mode() const;

  using Command = void (GameManager::*)();
  struct CommandRow {
    std::string_view name;
    Command run;
  };
  static const CommandRow kCommands[];
  // The volume the player had when the pause window silenced the game.
  std::optional<float> pausedVolume;
};

}  // namespace ct
