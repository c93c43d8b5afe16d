/*
 * Records an attempt at a level frame by frame, or feeds a recorded attempt back into the engine.
 * armPlayback leaves a run in a static slot; beginRun takes it from there and fixes settings,
 * clock and random seed before the level is built. From then on beforeStep either stores the
 * frame's length and input or overwrites them with recorded ones, and LateUpdate, after the
 * frame's updates, follows the ride and notices its end. finish closes both modes, but only a
 * recording that is complete and still keepable reaches the best runs.
 */
#include "game/replay/RunRecorder.h"

#include <bit>
#include <cstdio>
#include <set>

#include "game/common/WholeNumber.h"
#include "game/gameplay/GameManager.h"
#include "game/progress/SavedKeys.h"
#include "game/replay/BestRuns.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Input.h"
#include "runtime/Log.h"
#include "runtime/SavedSettings.h"
#include "runtime/Version.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

#ifndef COURIER_BUILD_ID
#define COURIER_BUILD_ID "unknown"
#endif

namespace ct::replay {
namespace {

// The run waiting for the next beginRun, which empties the slot as it takes it, so one arming
// serves one level.
struct Armed {
  std::shared_ptr<const RunRecord> run;
  bool watch = false;
};
Armed& armed() {
  static Armed a;
  return a;
}

// The saved keys a delivery level reads as it is built and played.
constexpr std::string_view kLevelKeys[] = {keys::Mode,      keys::CurrentLevel, keys::CurrentVehicleIndex,
                                           keys::PlayerCar, keys::optSteering,  keys::Buttons};

// The first letter of each kept value names its type. A float is kept as its bit pattern, so it
// comes back exactly: int 3 becomes "i3", float 1.0 becomes "f1065353216".
std::vector<std::pair<std::string, std::string>> levelSettings(const SavedSettings& settings) {
  std::vector<std::pair<std::string, std::string>> kept;
  for (const auto& entry : settings.entries())
    for (std::string_view key : kLevelKeys)
      if (entry.key == key) {
        std::string value;
        if (auto* i = std::get_if<int>(&entry.value)) value = "i" + std::to_string(*i);
        else if (auto* f = std::get_if<float>(&entry.value)) value = "f" + std::to_string(std::bit_cast<std::uint32_t>(*f));
        else value = "s" + std::get<std::string>(entry.value);
        kept.emplace_back(entry.key, std::move(value));
      }
  return kept;
}

// Keys outside kLevelKeys are skipped, so a run file changes no other setting. A number that does
// not parse or fit makes stoi or stoul throw; that key keeps its present value and the rest are
// still restored.
void restoreSettings(SavedSettings& settings, const std::vector<std::pair<std::string, std::string>>& kept) {
  for (const auto& [key, value] : kept) {
    bool known = false;
    for (std::string_view k : kLevelKeys) known = known || key == k;
    if (!known || value.empty()) continue;
    const std::string rest = value.substr(1);
    try {
      if (value[0] == 'i') settings.SetInt(key, std::stoi(rest));
      else if (value[0] == 'f') settings.SetFloat(key, std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(rest))));
      else if (value[0] == 's') settings.SetString(key, rest);
    } catch (const std::exception&) {
      Log::warning("Recorded run: the value of \"" + key + "\" is not usable; kept as it is");
    }
  }
}

// The values go in by position, so their order must follow the fields of RunClock.
RunClock toRunClock(const Engine::ClockState& c) {
  return {c.time.timeScale,       c.time.deltaTime,      c.time.unscaledDeltaTime,
          c.time.fixedDeltaTime,  c.time.maximumDeltaTime, c.time.time,
          c.time.unscaledTime,    c.fixedAccumulator,    c.time.frameCount};
}

Engine::ClockState fromRunClock(const RunClock& c) {
  Engine::ClockState s;
  s.time.timeScale = c.timeScale;
  s.time.deltaTime = c.deltaTime;
  s.time.unscaledDeltaTime = c.unscaledDeltaTime;
  s.time.fixedDeltaTime = c.fixedDeltaTime;
  s.time.maximumDeltaTime = c.maximumDeltaTime;
  s.time.time = c.time;
  s.time.unscaledTime = c.unscaledTime;
  s.time.frameCount = c.frameCount;
  s.fixedAccumulator = c.fixedAccumulator;
  return s;
}

// Bit i stands for names[i], the order in which keyBit handed the bits out. With names A, B, C,
// bits 5 (binary 101) give A and C.
std::set<std::string> keysOf(std::uint32_t bits, const std::vector<std::string>& names) {
  std::set<std::string> out;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (bits & (1u << i)) out.insert(names[i]);
  return out;
}

bool shown(const GameObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

std::string_view thisGameVersion() {
  const std::string_view described = versionDescribed();
  return described.empty() ? versionNumber() : described;
}
std::string_view thisBuildId() { return COURIER_BUILD_ID; }

std::string objectPath(const GameObject& object) {
  std::string path = object.name;
  for (Transform* up = object.transform().parent(); up; up = up->parent()) path = up->gameObject().name + "/" + path;
  return path;
}

void RunRecorder::armPlayback(std::shared_ptr<const RunRecord> run, bool watch) { armed() = {std::move(run), watch}; }
bool RunRecorder::playbackArmed() { return armed().run != nullptr; }

// Must run before the level draws a random number or reads its settings, or the replay would part
// from the recording at once.
RunRecorder& RunRecorder::beginRun(Engine& engine) {
  Armed take = std::exchange(armed(), {});
  GameObject& holder = engine.CreateObject("RunRecorder");
  RunRecorder& recorder = holder.AddComponent<RunRecorder>();
  if (take.run) {
    const RunHeader& h = take.run->header;
    restoreSettings(engine.settings(), h.settings);
    engine.restoreClockState(fromRunClock(h.clock));
    engine.random().seed(h.seed);
    // The reference h stays valid here: the move hands over the shared pointer, not the run it
    // points to.
    recorder.playback_ = std::move(take.run);
    recorder.watch_ = take.watch;
    return recorder;
  }
  RunHeader& h = recorder.run_.header;
  auto& settings = engine.settings();
  h.gameVersion = thisGameVersion();
  h.buildId = thisBuildId();
  h.mode = settings.GetString(keys::Mode);
  h.level = settings.GetInt(keys::CurrentLevel);
  h.vehicle = settings.GetInt(keys::CurrentVehicleIndex);
  h.settings = levelSettings(settings);
  h.seed = static_cast<std::uint32_t>(engine.random()());
  // The generator is seeded again with the number just drawn, so the recording starts from the
  // same state that seed(h.seed) gives its replay.
  engine.random().seed(h.seed);
  h.clock = toRunClock(engine.clockState());
  return recorder;
}

void RunRecorder::Awake() {
  Ins = this;
  engine().setFrameTap(this);
}

void RunRecorder::OnDestroy() {
  // Both checks matter when another recorder has already taken over: this one must not unhook it.
  if (engine().frameTap() == this) engine().setFrameTap(nullptr);
  if (Ins.get() == this) Ins.reset();
}

// Returns how many recorded frames to run in this step. Time that passes is added to owed_, and
// each frame run takes its own length off. With frames of 0.02 s at speed 1, a step of 0.05 s runs
// two and carries 0.01 s over; a step of 0.01 s may run none.
int RunRecorder::framesPerStep(float unscaledSeconds) {
  if (!watch_ || finished_) return 1;
  if (speed_ == 0) return 0;
  const auto& frames = playback_->frames;
  if (played_ + 1 >= frames.size()) return 1;  // the end is seen in a frame of its own
  owed_ += static_cast<double>(unscaledSeconds) * speed_;
  constexpr int kMostAStep = 8;
  int n = 0;
  // The last recorded frame is left out, as in play(), which ends a watched run before it.
  while (n < kMostAStep && played_ + n + 1 < frames.size() && owed_ >= frames[played_ + n].seconds)
    owed_ -= frames[played_ + n++].seconds;
  if (n == kMostAStep) owed_ = 0;  // a window this far behind does not pile up a debt
  return n;
}

void RunRecorder::beforeStep(float& unscaledSeconds, Input& input) {
  // A watched run that has ended holds the level still (its clock stopped, no input): the
  // player must not ride it on to a completion that would pay again.
  if (watch_ && finished_) {
    engine().time().timeScale = 0;
    input.restore({}, {}, {}, {});
    input.pointerDown = input.pointerHeld = input.pointerUp = false;
    return;
  }
  // After a finished recording the frame's length and input pass through untouched.
  if (finished_) return;
  if (playback_)
    play(unscaledSeconds, input);
  else
    record(unscaledSeconds, input);
}

// Gives a key the next free bit the first time it is seen. Returns -1 when the table is full, and
// record() then gives up the run.
int RunRecorder::keyBit(const std::string& name) {
  if (auto it = keyBits_.find(name); it != keyBits_.end()) return it->second;
  if (run_.keys.size() >= kMaxKeys) return -1;
  run_.keys.push_back(name);
  return keyBits_[name] = static_cast<int>(run_.keys.size() - 1);
}

// Returns kMaxAxes when there is no room. A new axis is filled in as 0 in the frames already
// stored, so they keep one value per axis; the frame being built is not among them, and record()
// resizes it itself.
std::size_t RunRecorder::axisSlot(const std::string& name) {
  if (auto it = axisSlots_.find(name); it != axisSlots_.end()) return it->second;
  if (run_.axes.size() >= kMaxAxes) return kMaxAxes;
  run_.axes.push_back(name);
  for (auto& f : run_.frames) f.axes.push_back(0);
  return axisSlots_[name] = run_.axes.size() - 1;
}

void RunRecorder::record(float& unscaledSeconds, Input& input) {
  if (!keepable_) return;
  if (run_.frames.size() >= kMaxFrames) {
    // Input past this point is not stored, so the whole run is given up rather than kept without
    // its end.
    keepable_ = false;
    Log::info("This ride is longer than a run can keep; it will not become the best run");
    return;
  }
  RunFrame frame;
  frame.seconds = unscaledSeconds;
  auto bits = [&](const std::set<std::string>& keys) {
    std::uint32_t out = 0;
    for (const auto& k : keys) {
      const int bit = keyBit(k);
      if (bit < 0) keepable_ = false;
      else out |= 1u << bit;
    }
    return out;
  };
  frame.held = bits(input.heldKeys());
  frame.down = bits(input.downKeys());
  frame.up = bits(input.upKeys());
  // The live frame reads the rounded values too, so the run and its replay see the same.
  for (const auto& [name, value] : std::map<std::string, float>(input.axes())) {
    const std::size_t slot = axisSlot(name);
    if (slot >= kMaxAxes) {
      keepable_ = false;
      continue;
    }
    const std::int32_t steps = quantiseAxis(value);
    // The loop walks a copy of the axes, so writing back to the input here does not disturb it.
    input.setAxis(name, axisValue(steps));
    frame.axes.resize(run_.axes.size(), 0);
    frame.axes[slot] = steps;
  }
  // Axes known from earlier frames but absent from this one count as 0.
  frame.axes.resize(run_.axes.size(), 0);
  frame.pointerDown = input.pointerDown;
  frame.pointerHeld = input.pointerHeld;
  frame.pointerUp = input.pointerUp;
  frame.pointerX = input.mousePosition.x;
  frame.pointerY = input.mousePosition.y;
  // Clicks gathered since the last recorded frame go with this one; play() repeats them before the
  // frame runs. The clear() is needed because a moved-from vector has no promised content.
  frame.clicks = std::move(pendingClicks_);
  pendingClicks_.clear();
  run_.frames.push_back(std::move(frame));
}

void RunRecorder::play(float& unscaledSeconds, Input& input) {
  const RunRecord& run = *playback_;
  // Watching stops short of the completion window: that frame would pay and record again.
  const std::size_t end = watch_ && !run.frames.empty() ? run.frames.size() - 1 : run.frames.size();
  // A watched run of 100 frames plays 99. An unwatched one plays all of them, then leaves length
  // and input as they come; its end is found by LateUpdate.
  if (played_ >= end) {
    if (watch_) {
      finish(run.header.result);
      // finish() has set finished_, so this second call takes the branch that holds the level
      // still, already for the current frame.
      beforeStep(unscaledSeconds, input);
    }
    return;
  }
  const RunFrame& f = run.frames[played_++];
  unscaledSeconds = f.seconds;
  std::map<std::string, float> axes;
  // A frame with fewer values than the run has axes leaves the remaining axes out.
  for (std::size_t i = 0; i < run.axes.size() && i < f.axes.size(); ++i) axes[run.axes[i]] = axisValue(f.axes[i]);
  input.restore(keysOf(f.held, run.keys), keysOf(f.down, run.keys), keysOf(f.up, run.keys), std::move(axes));
  input.pointerDown = f.pointerDown;
  input.pointerHeld = f.pointerHeld;
  input.pointerUp = f.pointerUp;
  input.mousePosition = {f.pointerX, f.pointerY};
  for (auto c : f.clicks) {
    const std::string& path = run.clickPaths[c];
    GameObject* object = engine().Find(path);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    // A missing or refused click is only logged; the playback goes on with the next one.
    if (!button || !button->Click()) Log::warning("Recorded run: \"" + path + "\" could not be clicked");
  }
}

// Each path is stored once and clicks refer to it by index: clicking A, B, A stores the paths A, B
// and the indices 0, 1, 0. Clicks during playback are ignored, as the run already holds its own.
void RunRecorder::clicked(GameObject& button) {
  if (playback_ || finished_ || !keepable_) return;
  const std::string path = objectPath(button);
  std::size_t index = 0;
  while (index < run_.clickPaths.size() && run_.clickPaths[index] != path) ++index;
  if (index == run_.clickPaths.size()) {
    if (run_.clickPaths.size() >= kMaxClickPaths) {
      keepable_ = false;
      return;
    }
    run_.clickPaths.push_back(path);
  }
  pendingClicks_.push_back(static_cast<std::uint16_t>(index));
}

void RunRecorder::LateUpdate() {
  if (finished_) return;
  GameManager* level = GameManager::Ins.get();
  // Counted before the level is looked up, so elapsed_ also covers frames without a GameManager.
  elapsed_ += engine().time().deltaTime;
  if (!level) return;
  GameObject* vehicle = level->hasVehicle() ? level->vehicle().player_vehicle : nullptr;
  // Set once, in the first frame the vehicle is active; riding() is true from then on.
  if (!riding() && vehicle && vehicle->activeInHierarchy()) rideStart_ = elapsed_;
  if (riding() && vehicle && !playback_) {
    const Transform& body = vehicle->transform();
    // A long frame writes the same pose several times, so a pose's index always gives its time. At
    // ten poses a second, a ride time jumping from 0.15 to 0.35 s adds the poses for 0.2 and 0.3
    // s.
    while (rideTime() >= nextPose_ && run_.poses.size() < kMaxPoses) {
      run_.poses.push_back({body.position(), body.rotation()});
      nextPose_ += 1.0f / kPoseRate;
    }
  }
  auto& deliveries = run_.header.deliveries;
  // Deliveries made in the same frame get the same time. The limit bounds the list whatever the
  // level's count says.
  while (static_cast<int>(deliveries.size()) < level->ok_deliveries && deliveries.size() < 1000)
    deliveries.push_back(rideTime());
  if (level->isLevelCompleted) {
    RunResult r;
    r.stars = level->stars;
    r.timeLeft = level->timeLeft();
    // The coins are read back from the text of the completion window, and count as 0 when that
    // text object is absent.
    r.coins = level->levelUpCoins ? wholeNumber(level->levelUpCoins->text) : 0;
    r.seconds = rideTime();
    // In an unwatched playback this is the result the replay reached itself, not the one stored in
    // its header.
    finish(r);
  } else if (shown(level->LevelFailWindow)) {
    finish(std::nullopt);
  }
}

// finished_ is set first, as play() and the other methods rely on it. A playback is never offered
// again, and a run that hit one of the limits keeps its result_ but is not saved.
void RunRecorder::finish(std::optional<RunResult> result) {
  finished_ = true;
  result_ = result;
  if (playback_ || !result || !keepable_) return;
  run_.header.result = *result;
  const auto& h = run_.header;
  if (auto file = bestRunPath(engine().application().persistentDataPath, h.mode, h.level, h.vehicle))
    offerBestRun(*file, run_);
}

}  // namespace ct::replay
