#pragma once
#include <array>
#include <memory>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Routine.h"
#include "runtime/Weak.h"

namespace ct {

struct AudioClip;
class AudioSource;
class Button;
class GameObject;
class Image;
class Text;

// The window controller of the parking-delivery level: shows only the chosen bike, runs the
// count-down, keeps the cash on screen, pays a win by the seconds left and owns the intro,
// success, fail and pause windows. The first of a win or a loss decides the level.
class Popwindows : public Behaviour<Popwindows> {
 public:
  enum class Outcome { Open, Won, Lost };

  static inline Weak<Popwindows> instance;
  // The level has ended or is paused: the count-down stands still.
  static inline bool gameEnd = false;

  static constexpr std::array<float, 25> kLevelSeconds = {45,  90,  90,  120, 75,  105, 135, 90,  90,
                                                          75,  135, 105, 105, 135, 105, 105, 102, 135,
                                                          120, 105, 135, 120, 105, 120, 120};
  // Cash for a win with `secondsLeft` on the count-down.
  static int payment(float secondsLeft);

  std::vector<GameObject*> players;
  GameObject* okCanvas = nullptr;
  Text* okCanvasText = nullptr;
  GameObject *success = nullptr, *fail = nullptr, *pause = nullptr;
  GameObject* NativepNL = nullptr;
  Button* pausebtn = nullptr;
  Image* Health = nullptr;
  Text *Cash = nullptr, *failScore = nullptr, *PauseScore = nullptr, *totalScore = nullptr;
  Text* levelScore = nullptr;
  Text* timer = nullptr;
  float myTimer = 250;
  std::array<float, 25> timeForEachLevel{};
  bool SuccesTrig = false;
  int inputIndexLevel = 0;
  std::shared_ptr<const AudioClip> Sound_Win, Sound_Fail;
  AudioSource* sfx = nullptr;  // at the main camera, where the window sounds play

  void Awake() override;
  void Start() override;
  void Update() override;
  void Remap(const CloneMap& map) override;

  void LevelUp();
  void LevelFail();
  void OkCanvas();
  void Pause();
  void resume();
  void restart();
  void back();
  void menu();
  void next();

  Outcome outcome() const { return outcome_; }
  // The bike the player rides: the one named by "PlayerCar", else the showroom's index.
  int chosen() const { return chosen_; }

 private:
  Routine failRoutine();
  Routine successRoutine();
  void stopBikes();
  void freezeChosen();
  void setControls(bool on);
  void setPauseButton(bool on);
  void play(const std::shared_ptr<const AudioClip>& clip);

  Outcome outcome_ = Outcome::Open;
  int chosen_ = 0;
  bool waitingForIntro_ = false;
};

// Index of the bike named by the saved "PlayerCar" among `bikes`; when none carries that
// name, the showroom's current model, held within the list.
int chosenBikeIndex(const std::vector<GameObject*>& bikes);

}  // namespace ct
