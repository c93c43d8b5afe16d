#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/progress/LevelData.h"
#include "runtime/Component.h"
#include "runtime/Weak.h"
#include "runtime/ui/Sprite.h"

namespace ct {

class GameObject;
class ScrollRect;

// The level progress store of one mode group: which levels are unlocked and the stars each
// earned, kept in "<group>.dat" in the data folder. It builds the level map's buttons.
class LevelManger : public Behaviour<LevelManger> {
 public:
  static inline Weak<LevelManger> ins;

  int TotalLevels = 0;
  std::string filename;
  int cofee_free = 0;
  int Stuntslevels = 0;
  GameObject* parentFirst = nullptr;
  GameObject* IconTemplate = nullptr;
  StarArray Stars;
  std::int32_t highScore = 0;
  FlagArray Levels;
  bool IsGameStartedFirstTime = true;
  int currentLevel = 0;
  bool zigzag = true;
  bool icons = false;
  std::vector<SpriteRef> icon;
  float offset = 0.0f;

  void Awake() override;
  void Remap(const CloneMap& map) override;

  void MakeSingleton();
  void InitializVariables();
  void Load();
  void Save();
  void LevelCompleted(int star);
  // Records the stars of the level being played ("Complete") and opens the next one, staying
  // in the scene: the delivery level records its result this way the moment it is completed.
  void RecordCompletion(int star);
  void Completed(int star);
  void Reset();
  void MainMenu();
  void InitializeLevel();
  void InitializeIcon();
  void ScrollPosition(int level);

  const std::optional<LevelData>& record() const { return data; }
  std::filesystem::path file() const;
  ScrollRect* scroll() const { return scrollRect; }

  // Group file name and level count for a "Mode" value; other modes keep the configured ones.
  struct Group {
    std::string filename;
    int levels;
  };
  static std::optional<Group> groupFor(std::string_view mode, int cofeeFree, int stunts);

 private:
  void record(int level, int star);
  void buildButtons();
  void computeCurrentLevel();

  std::optional<LevelData> data;
  ScrollRect* scrollRect = nullptr;
};

}  // namespace ct
