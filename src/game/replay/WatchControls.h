#pragma once
#include "game/replay/RunFile.h"
#include "runtime/Component.h"

namespace ct {
class Engine;
class GameObject;
class Text;
}  // namespace ct

namespace ct::replay {

// The controls over a best run being watched: hold, 1x, 2x, and back to the level map; once
// the run has reached its end, its result.
class WatchControls : public Behaviour<WatchControls> {
 public:
  Text* status = nullptr;
  Text* pauseLabel = nullptr;

  void Update() override;
  void togglePause();
  void setSpeed(int framesPerStep);
  void back();

 private:
  int resumeSpeed_ = 1;
};

// A run plays again alike only on the build that recorded it; another build may ride it
// otherwise, so it can be raced as a ghost (poses) but not watched (inputs).
bool watchable(const RunRecord& run);

// Plays the kept best run of `level` of the chosen mode with the chosen vehicle, in the
// level, for the player to watch. False (and logged) when there is none.
bool watchBestRun(Engine& engine, int level);
// The kept best run of `level` of the chosen mode with the chosen vehicle, if any.
std::string bestRunFileFor(Engine& engine, int level);

}  // namespace ct::replay
