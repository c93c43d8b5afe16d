/*
 * Looks up the kept run of one level when the badge starts and sets the label and button from it;
 * `Watch` works out the level again at the click.
 */
#include "game/replay/BestRunBadge.h"

#include "game/frontend/Levels.h"
#include "game/progress/SavedKeys.h"
#include "game/replay/BestRuns.h"
#include "game/replay/WatchControls.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

namespace ct::replay {

int BestRunBadge::levelNumber() const {
  // Without a `level` the saved current level is read at each call, so the answer follows the
  // setting.
  return level ? level->levelNumber() : engine().settings().GetInt(keys::CurrentLevel);
}

void BestRunBadge::Start() {
  const std::string file = bestRunFileFor(engine(), levelNumber());
  auto run = file.empty() ? nullptr : loadBestRun(file);
  if (label) {
    if (run) label->text = "Best " + timeSummary(run->header.mode, run->header.result);
    label->gameObject().SetActive(run != nullptr);
  }
  // `run` is tested first because `watchable` is given the record itself.
  if (watch) watch->gameObject().SetActive(run && watchable(*run));
}

void BestRunBadge::Remap(const CloneMap& map) {
  level = map.map(level);
  label = map.map(label);
  watch = map.map(watch);
}

void BestRunBadge::Watch() {
  watchBestRun(engine(), levelNumber());
}

}  // namespace ct::replay
