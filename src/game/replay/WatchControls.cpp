/*
 * Starts a stored best run for watching and drives the controls shown over it. watchBestRun finds
 * and checks the run, arms RunRecorder with it and loads the level scene, where the recorder takes
 * it up. WatchControls then reaches that recorder through RunRecorder::Ins and does nothing to it
 * when there is none.
 */
#include "game/replay/WatchControls.h"

#include <string>

#include "game/common/SceneNames.h"
#include "game/progress/SavedKeys.h"
#include "game/replay/BestRuns.h"
#include "game/replay/RunRecorder.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Text.h"

namespace ct::replay {

// An empty string means bestRunPath gave no path; watchBestRun treats that like a missing run.
std::string bestRunFileFor(Engine& engine, int level) {
  auto& settings = engine.settings();
  auto file = bestRunPath(engine.application().persistentDataPath, settings.GetString(keys::Mode), level,
                          settings.GetInt(keys::CurrentVehicleIndex));
  return file ? file->string() : std::string{};
}

bool watchable(const RunRecord& run) {
  return run.header.buildId == thisBuildId() && run.header.gameVersion == thisGameVersion();
}

bool watchBestRun(Engine& engine, int level) {
  const std::string file = bestRunFileFor(engine, level);
  auto run = file.empty() ? nullptr : loadBestRun(file);
  if (!run) {
    Log::info("No best run of level " + std::to_string(level) + " to watch");
    return false;
  }
  if (!watchable(*run)) {
    Log::info("The best run of level " + std::to_string(level) + " was recorded by another build of the game (" +
              run->header.buildId + "); it can be raced as a ghost but not watched");
    return false;
  }
  // Arming comes before the scene load, because the recorder looks for an armed run as the level
  // is built.
  RunRecorder::armPlayback(std::move(run), true);
  engine.time().timeScale = 1;
  engine.scenes().LoadScene(scene::MainScene);
  return true;
}

void WatchControls::Update() {
  RunRecorder* recorder = RunRecorder::Ins.get();
  if (!recorder || !status) return;
  if (recorder->finished()) {
    // A run that ended without a result shows the default RunResult.
    const RunResult r = recorder->result().value_or(RunResult{});
    const RunRecord* run = recorder->playing();
    status->text = "Best run: " + std::to_string(r.stars) + (r.stars == 1 ? " star, " : " stars, ") +
                   timeSummary(run ? run->header.mode : std::string_view{}, r);
  } else {
    status->text = recorder->speed() == 0 ? "Best run (held)" : recorder->speed() == 2 ? "Best run 2x" : "Best run";
  }
}

void WatchControls::togglePause() {
  RunRecorder* recorder = RunRecorder::Ins.get();
  if (!recorder) return;
  if (recorder->speed() == 0) {
    recorder->setSpeed(resumeSpeed_);
  } else {
    // The speed is remembered so that a run held at 2x goes on at 2x.
    resumeSpeed_ = recorder->speed();
    recorder->setSpeed(0);
  }
  if (pauseLabel) pauseLabel->text = recorder->speed() == 0 ? "Play" : "Pause";
}

// Choosing 1x or 2x also ends a hold, hence the label. resumeSpeed_ can stay as it is: togglePause
// sets it at the next hold.
void WatchControls::setSpeed(int framesPerStep) {
  if (RunRecorder* recorder = RunRecorder::Ins.get()) recorder->setSpeed(framesPerStep);
  if (pauseLabel) pauseLabel->text = "Pause";
}

void WatchControls::back() {
  // A watched run that has ended leaves the time scale at 0, which would stop the next scene's
  // clock too.
  engine().time().timeScale = 1;
  engine().scenes().LoadScene(scene::LevelSelection);
}

}  // namespace ct::replay
