#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace ct {

// One entry per level: the stars earned.
using StarArray = std::vector<std::int32_t>;
// One entry per level: 1 when the level is unlocked, else 0.
using FlagArray = std::vector<std::uint8_t>;

// The record kept in a mode group's progress file. Either array may be absent,
// which the file tells apart from an empty one.
class LevelData {
 public:
  void setStars(std::optional<StarArray> stars) { Stars = std::move(stars); }
  const std::optional<StarArray>& getStars() const { return Stars; }

  void setHighScore(std::int32_t score) { highScore = score; }
  std::int32_t getHighScore() const { return highScore; }

  // Any nonzero flag is stored as 1, so equal records compare equal.
  void setLevels(std::optional<FlagArray> levels);
  const std::optional<FlagArray>& getLevels() const { return Levels; }

  void setIsGameStartedFirstTime(bool first) { IsGameStartedFirstTime = first; }
  bool getIsGameStartedFirstTime() const { return IsGameStartedFirstTime; }

  bool operator==(const LevelData&) const = default;

 private:
  std::optional<StarArray> Stars;
  std::int32_t highScore = 0;
  std::optional<FlagArray> Levels;
  bool IsGameStartedFirstTime = false;
};

}  // namespace ct
