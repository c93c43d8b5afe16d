/*
 * Keeps one mode group's progress: picks the group from the saved mode, loads its record and
 * writes it back when a result comes in. Awake runs the start in order: group, singleton, buttons,
 * record, scroll view. The public fields Stars, Levels and highScore are the working copy; Save
 * copies them into data before encoding, and InitializVariables copies data back out. The methods
 * that reload the active scene save first.
 */
#include "game/progress/LevelManger.h"

#include <algorithm>

#include "game/common/SceneNames.h"

#include "game/progress/ProgressCodec.h"
#include "game/progress/SavedKeys.h"
#include "runtime/AtomicFile.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/ScrollRect.h"

namespace ct {
// Cofee and Free share one group, so both modes use Cofee_Free.dat and one level count; the mode
// must match exactly.
std::optional<LevelManger::Group> LevelManger::groupFor(std::string_view mode, int cofeeFree, int stunts) {
  if (mode == keys::mode::Cofee || mode == keys::mode::Free) return Group{"Cofee_Free", cofeeFree};
  if (mode == keys::mode::Stunt) return Group{"Stunt", stunts};
  return std::nullopt;
}

void LevelManger::Awake() {
  auto& settings = engine().settings();
  const float sound = settings.GetFloat(keys::Sound);
  if (sound == 0.0f) engine().audio().volume = 0.0f;
  if (sound == 1.0f) engine().audio().volume = 1.0f;

  // Settled before anything else uses it: filename decides the file Load opens, and TotalLevels
  // sizes the buttons and arrays. For another mode the configured values stay.
  if (auto group = groupFor(settings.GetString(keys::Mode), cofee_free, Stuntslevels)) {
    filename = group->filename;
    TotalLevels = group->levels;
  }
  MakeSingleton();
  if (zigzag) InitializeLevel();
  if (icons) InitializeIcon();
  InitializVariables();
  scrollRect = gameObject().GetComponent<ScrollRect>();
}

void LevelManger::Remap(const CloneMap& map) {
  map(parentFirst);
  map(IconTemplate);
}

void LevelManger::MakeSingleton() {
  // The first living instance wins and a later one destroys its own game object; a holder already
  // destroyed does not block a new one.
  if (LevelManger* other = ins.get(); other && other != this && !other->gameObject().destroyed()) {
    engine().Destroy(gameObject());
    return;
  }
  ins = this;
  engine().DontDestroyOnLoad(gameObject());
}

void LevelManger::InitializVariables() {
  Load();
  // The flag is true in a record written by Reset. Either case writes a record with the flag
  // cleared, so the next start takes the other branch.
  if (!data || data->getIsGameStartedFirstTime()) {
    // A negative count is taken as 0, since converted to size_t it would ask for a huge array.
    Stars.assign(static_cast<std::size_t>(std::max(TotalLevels, 0)), 0);
    highScore = 0;
    IsGameStartedFirstTime = false;
    Levels.assign(Stars.size(), 0);
    if (!Levels.empty()) Levels[0] = 1;
    LevelData fresh;
    fresh.setStars(Stars);
    fresh.setHighScore(highScore);
    fresh.setLevels(Levels);
    fresh.setIsGameStartedFirstTime(IsGameStartedFirstTime);
    data = fresh;
    Save();
    Load();
  } else {
    Stars = data->getStars().value_or(StarArray{});
    highScore = data->getHighScore();
    Levels = data->getLevels().value_or(FlagArray{});
    IsGameStartedFirstTime = data->getIsGameStartedFirstTime();
    // A record shorter than the group (written by an older game or another writer) gets
    // the missing levels locked and without stars; it is written so on the next record.
    const auto total = static_cast<std::size_t>(std::max(TotalLevels, 0));
    if (Stars.size() < total) Stars.resize(total, 0);
    if (Levels.size() < total) Levels.resize(total, 0);
    if (!Levels.empty()) Levels[0] = 1;
  }
  computeCurrentLevel();
}

// Finds the highest unlocked level, counted from 1: flags 1, 1, 0 give 2. With no flag set,
// currentLevel keeps its value.
void LevelManger::computeCurrentLevel() {
  for (std::size_t i = Levels.size(); i-- > 0;)
    if (Levels[i]) {
      currentLevel = static_cast<int>(i) + 1;
      return;
    }
}

std::filesystem::path LevelManger::file() const {
  return engine().application().persistentDataPath / (filename + ".dat");
}

void LevelManger::Load() {
  auto bytes = readFileBounded(file(), kMaxProgressFileBytes);
  if (!bytes) return;
  auto decoded = decodeLevelData(*bytes);
  if (decoded.data) data = std::move(decoded.data);
}

void LevelManger::Save() {
  std::string bytes;
  if (data) {
    data->setStars(Stars);
    data->setHighScore(highScore);
    data->setLevels(Levels);
    data->setIsGameStartedFirstTime(IsGameStartedFirstTime);
    bytes = encodeLevelData(*data);
  }
  // Replaced whole: a crash mid-save leaves the old progress or the new, never half.
  if (auto error = writeFileAtomic(file(), bytes)) Log::warning("Progress not saved: " + *error);
}

// Levels count from 1 and the arrays from 0: level 3 of 10 puts its stars in Stars[2] and opens
// level 4 through Levels[3].
void LevelManger::record(int level, int star) {
  if (level < 1 || level > TotalLevels || static_cast<std::size_t>(level) > Stars.size()) {
    Log::warning("Level " + std::to_string(level) + " is not a level of this group; nothing recorded");
    return;
  }
  // The best result of a level stays: a worse replay lowers nothing. The last level of the
  // group has no next one to open, but keeps its stars.
  auto& earned = Stars[static_cast<std::size_t>(level - 1)];
  earned = std::max(earned, static_cast<std::int32_t>(star));
  if (level < TotalLevels && static_cast<std::size_t>(level) < Levels.size()) Levels[static_cast<std::size_t>(level)] = 1;
  Save();
}

void LevelManger::RecordCompletion(int star) { record(engine().settings().GetInt(keys::Complete), star); }

void LevelManger::LevelCompleted(int star) {
  RecordCompletion(star);
  engine().scenes().LoadScene(engine().scenes().activeSceneName());
}

void LevelManger::Completed(int star) {
  record(currentLevel, star);
  engine().scenes().LoadScene(engine().scenes().activeSceneName());
}

void LevelManger::Reset() {
  Stars.assign(static_cast<std::size_t>(std::max(TotalLevels, 0)), 0);
  highScore = 0;
  IsGameStartedFirstTime = true;
  Levels.assign(Stars.size(), 0);
  if (!Levels.empty()) Levels[0] = 1;
  // Save encodes only when data holds a record; it then fills this blank one from the fields
  // above.
  data = LevelData{};
  computeCurrentLevel();
  Save();
  engine().scenes().LoadScene(engine().scenes().activeSceneName());
}

void LevelManger::MainMenu() { engine().scenes().LoadScene(scene::MainMenu); }

void LevelManger::buildButtons() {
  if (!IconTemplate || !parentFirst) return;
  for (int a = 1; a <= TotalLevels; ++a) {
    GameObject& button = engine().Instantiate(*IconTemplate, &parentFirst->transform());
    button.transform().localScale = {1, 1, 1};
    button.name = std::to_string(a);
  }
}

void LevelManger::InitializeLevel() { buildButtons(); }
void LevelManger::InitializeIcon() { buildButtons(); }

void LevelManger::ScrollPosition(int level) {
  if (!scrollRect || TotalLevels == 0) return;
  // With offset 0, level 5 of 20 gives 0.25; the check above keeps a zero count out of the
  // division.
  scrollRect->horizontalNormalizedPosition = offset + static_cast<float>(level) / static_cast<float>(TotalLevels);
}

}  // namespace ct
