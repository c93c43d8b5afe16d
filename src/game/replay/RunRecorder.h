#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/replay/RunFile.h"
#include "runtime/Component.h"
#include "runtime/FrameTap.h"
#include "runtime/Weak.h"

namespace ct {
class Engine;
}

namespace ct::replay {

// Records an attempt at a delivery level from the scene's first frame: each frame's length
// and the player's input, the buttons clicked between frames, and the vehicle's pose ten
// times a second of the level's clock. A completed attempt is offered to the best runs; a
// failed or abandoned one is dropped. Armed with a recorded run it plays that run instead:
// the frames' lengths and inputs come from the file, and whatever the player does is not seen.
class RunRecorder : public Behaviour<RunRecorder>, public FrameTap {
 public:
  static inline Weak<RunRecorder> Ins;

  // The next delivery level plays `run` instead of recording. `watch`: shown to the player,
  // who may pause it or double its speed; it stops before the completion window (so nothing
  // is paid or recorded again) and then waits for the player.
  static void armPlayback(std::shared_ptr<const RunRecord> run, bool watch);
  static bool playbackArmed();

  // The level's builder calls this before it makes anything: the run's clocks and random
  // numbers are fixed here (restored from the armed run, or drawn and kept), and the
  // recorder is created.
  static RunRecorder& beginRun(Engine& engine);

  bool playback() const { return playback_ != nullptr; }
  bool watching() const { return watch_; }
  bool finished() const { return finished_; }
  // How the run ended; nothing while it plays, or when it failed or was left.
  const std::optional<RunResult>& result() const { return result_; }
  // Frames played (or recorded) so far.
  std::size_t frames() const { return playback_ ? played_ : run_.frames.size(); }
  const RunRecord& recorded() const { return run_; }
  const RunRecord* playing() const { return playback_.get(); }
  // The level's clock since the run began.
  float elapsed() const { return elapsed_; }
  // The player has set off (the vehicle stands in the street), and the level's clock since.
  bool riding() const { return rideStart_ >= 0; }
  float rideTime() const { return riding() ? elapsed_ - rideStart_ : 0; }
  // While watching: 0 holds the run still, 1 plays it at its own pace, 2 at double.
  void setSpeed(int framesPerStep) { speed_ = framesPerStep < 0 ? 0 : framesPerStep > 2 ? 2 : framesPerStep; }
  int speed() const { return speed_; }

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void beforeStep(float& unscaledSeconds, Input& input) override;
  void clicked(GameObject& button) override;
  // A watched run keeps to the time that passes for the player (times its speed), however
  // fast the window draws; a slow window runs several recorded frames a step.
  int framesPerStep(float unscaledSeconds) override;

 private:
  void record(float& unscaledSeconds, Input& input);
  void play(float& unscaledSeconds, Input& input);
  void finish(std::optional<RunResult> result);
  int keyBit(const std::string& name);
  std::size_t axisSlot(const std::string& name);

  RunRecord run_;
  std::shared_ptr<const RunRecord> playback_;
  bool watch_ = false;
  int speed_ = 1;
  std::size_t played_ = 0;
  std::vector<std::uint16_t> pendingClicks_;
  std::map<std::string, int> keyBits_;
  std::map<std::string, std::size_t> axisSlots_;
  bool keepable_ = true;
  bool finished_ = false;
  std::optional<RunResult> result_;
  float elapsed_ = 0, nextPose_ = 0, rideStart_ = -1;
  double owed_ = 0;
};

// Where a button sits in the scene: the names from its root down, joined by "/".
std::string objectPath(const GameObject& object);

}  // namespace ct::replay
