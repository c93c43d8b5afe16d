/*
 * Decides whether one level button can be pressed, by comparing its label with the progress saved
 * for the chosen mode, and stores the picked level before loading the next scene. Awake seeds the
 * progress and locks the button, so Start only has to open it when the level has been reached.
 */
#include "game/frontend/MyLevels.h"
#include "game/common/SceneNames.h"
#include "game/common/WholeNumber.h"

#include "game/progress/SavedKeys.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

namespace ct {
void MyLevels::Awake() {
  auto& settings = engine().settings();
  // FTLevel is set along with the progress, so a later Awake does not put the progress back to 1.
  if (settings.GetInt(keys::FTLevel) == 0) {
    settings.SetInt(keys::FTLevel, 1);
    settings.SetInt(keys::FreeModeLevelComplete, 1);
    settings.SetInt(keys::TimeModeLevelComplete, 1);
  }
  if (btn) btn->interactable = false;
  if (Lock) Lock->SetActive(true);
}

void MyLevels::Start() {
  auto& settings = engine().settings();
  const std::string mode = settings.GetString(keys::Mode);
  int reached = 0;
  if (mode == keys::mode::FreeMode)
    reached = settings.GetInt(keys::FreeModeLevelComplete);
  else if (mode == keys::mode::TimeTrial)
    reached = settings.GetInt(keys::TimeModeLevelComplete);
  else
    return;
  // With 3 saved as reached, labels 1 to 3 unlock and 4 stays locked.
  if (LevelNo && reached >= wholeNumber(LevelNo->text)) {
    if (btn) btn->interactable = true;
    if (Lock) Lock->SetActive(false);
  }
}

void MyLevels::Remap(const CloneMap& map) {
  map(LevelNo);
  map(btn);
  map(Lock);
}

void MyLevels::onlick() {
  if (!btn || !btn->interactable) return;
  auto& settings = engine().settings();
  const std::string mode = settings.GetString(keys::Mode);
  // The number comes from the object's name here but from the label in Start, so the two must
  // agree.
  const int level = wholeNumber(name());
  if (mode == keys::mode::FreeMode)
    settings.SetInt(keys::FreeModeCurrentLevel, level);
  else if (mode == keys::mode::TimeTrial)
    settings.SetInt(keys::TimeModeCurrentLevel, level);
  else
    return;
  engine().scenes().LoadScene(scene::Loading);
}

}  // namespace ct
