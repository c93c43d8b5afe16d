/*
 * Sets up one level button from the progress held by LevelManger, and starts its level when
 * played. Start runs the setup once for each layout that is switched on; the setup looks up stars,
 * lock state and picture by level number. Play passes the chosen level on through the saved
 * settings, which the loading screen reads.
 */
#include "game/frontend/Levels.h"
#include "game/common/SceneNames.h"
#include "game/common/WholeNumber.h"

#include "game/progress/LevelManger.h"
#include "game/progress/SavedKeys.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct {

int Levels::levelNumber() const { return wholeNumber(name()); }

void Levels::Remap(const CloneMap& map) {
  map(btn);
  map(LevelNo);
  map(Stars);
  map(StarSlots);
  map(CurrentLevel);
  map(LockIcon);
}

void Levels::Start() {
  engine().time().timeScale = 1.0f;
  LevelManger* store = LevelManger::ins.get();
  if (!store) return;
  if (store->zigzag) initialise(true, false);
  if (store->icons) initialise(false, true);
}

// Dereferences the store unchecked, so it relies on Start having found it.
void Levels::initialise(bool scroll, bool setIcon) {
  LevelManger& store = *LevelManger::ins.get();
  const int n = levelNumber();
  // A stored record may be shorter than the map: its missing levels stay locked.
  const bool known = n >= 1;
  // Levels count from 1 and the stored lists from 0, so level 3 reads entry 2. The known test
  // keeps a number below 1 from wrapping round to a huge index.
  const auto index = known ? static_cast<std::size_t>(n) - 1 : 0;
  const int s = known && index < store.Stars.size() ? store.Stars[index] : 0;

  if (LevelNo) LevelNo->text = std::to_string(n);
  if (setIcon && known && index < store.icon.size() && btn)
    if (auto* picture = btn->gameObject().GetComponent<Image>()) picture->sprite = store.icon[index];
  Unlock = known && index < store.Levels.size() && store.Levels[index] != 0;
  if (Unlock) {
    if (LockIcon) LockIcon->SetActive(false);
    if (btn) btn->interactable = true;
    if (scroll) store.ScrollPosition(n - 1);
    if (LevelNo) LevelNo->gameObject().SetActive(true);
  }
  // The current level shows its marker in place of stars, even if it has some.
  if (n == store.currentLevel) {
    if (CurrentLevel) CurrentLevel->SetActive(true);
  } else if (s >= 1) {
    if (StarSlots) StarSlots->SetActive(true);
    // Bounded by both the star objects and the score: with three objects, a score of 2 lights the
    // first two and a score of 5 lights three.
    for (std::size_t i = 0; i < Stars.size() && i < static_cast<std::size_t>(s); ++i)
      if (Stars[i]) Stars[i]->SetActive(true);
  }
}

void Levels::Play() {
  const int n = levelNumber();
  auto& settings = engine().settings();
  // Saved before the scene change, because the next scene reads the level from the settings.
  settings.SetInt(keys::CurrentLevel, n);
  settings.SetInt(keys::Complete, n);
  engine().scenes().LoadScene(scene::Loading);
}

}  // namespace ct
