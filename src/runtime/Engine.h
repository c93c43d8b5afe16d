#pragma once
#include <coroutine>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Application.h"
#include "runtime/Audio.h"
#include "runtime/Input.h"
#include "runtime/MainLoopQueue.h"
#include "runtime/Routine.h"
#include "runtime/SceneManager.h"
#include "runtime/Services.h"
#include "runtime/Time.h"
#include "runtime/Weak.h"

namespace ct {

class Component;
class Database;
class FolderLock;
class FrameTap;
class GameObject;
class PhysicsWorld;
class SavedSettings;
struct Transform;

struct EngineOptions {
  std::filesystem::path dataFolder;  // empty: the default data folder
  std::string identifier = "org.couriertown.game";
  unsigned seed = 1;
};

// The one main loop, and the lifecycle every component goes through in it.
//
// A frame (`Step`) runs, in this order:
//   1. the clocks advance (scaled by the time scale);
//   2. work posted by worker threads (MainLoopQueue) runs; a task that throws is logged;
//   3. Start of every component that became active and enabled since the last frame;
//   4. for each fixed step of the scaled clock that fits: FixedUpdate, then the physics step
//      and its contact events (see PhysicsWorld); then the drawn poses are interpolated;
//   5. Update;  6. routines and delayed calls that are due;  7. LateUpdate;
//   8. end of frame: objects given to Destroy go, then a pending scene load, then the memory
//      of everything destroyed is freed.
//
// Each component, in the order the engine keeps:
//   Awake      when it is created on an active object (inside a Batch, or for a scene being
//              built: when the batch closes, in creation order), otherwise when its object
//              first becomes active;
//   OnEnable   right after Awake, and whenever it becomes active and enabled again;
//   Start      once, at the beginning of the first frame in which it is active and enabled,
//              before any Update of that frame;
//   FixedUpdate, Update, LateUpdate, its routines and delayed calls: each frame while it is
//              started, active and enabled (nothing while it is not);
//   OnDisable  when it stops being active and enabled, including just before its destruction;
//   OnDestroy  once, when it or its object is destroyed (DestroyImmediate: at once; Destroy:
//              at the end of the frame; a scene load or shutdown: then), if it awoke.
// From the moment of destruction Weak handles to it read null, its routines end, and a
// component added to its object is destroyed at once. A routine never resumes in the frame it
// was started or last resumed in.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool exists();

  Time& time() { return time_; }
  SavedSettings& settings() { return *settings_; }
  Database& database() { return *database_; }
  Application& application() { return application_; }
  AudioListener& audio() { return audio_; }
  Input& input() { return input_; }
  MainLoopQueue& mainLoop() { return mainLoop_; }
  SceneManager& scenes() { return scenes_; }
  Services& services() { return services_; }
  std::mt19937& random() { return random_; }
  PhysicsWorld& physics() { return *physics_; }

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Copy of `original` and everything under it, placed under `parent` (none: a root),
  // keeping the original's world placement. Components wake after the whole copy exists.
  GameObject& Instantiate(GameObject& original, Transform* parent = nullptr);
  // Takes effect at the end of the frame; the object is still there until then.
  void Destroy(GameObject& object);
  void DontDestroyOnLoad(GameObject& object);
  // Destroys at once (OnDisable, OnDestroy); the memory goes at the end of the frame.
  void DestroyImmediate(GameObject& object);
  // Destroy was asked for and the end of the frame has not come yet.
  bool destroyPending(const GameObject& object) const;

  // First object active in the scene whose name, or "Parent/Child" path suffix, matches.
  GameObject* Find(std::string_view path) const;
  // Every object matching, active or not, in depth-first order.
  std::vector<GameObject*> FindAll(std::string_view path) const;
  // The first object active in the scene with the tag, in depth-first order (none: null).
  // The answer is kept until the hierarchy changes (an object made, put under another parent,
  // switched on or off, destroyed), so asking every frame costs a still scene nothing. A tag
  // is given as its object is built; one rewritten later is seen at the next such change.
  GameObject* FindWithTag(std::string_view tag) const;
  // Changes whenever an object is made, put under another parent, switched on or off or destroyed.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  // Every change to an object's local position, rotation or scale is stamped with the current
  // placement epoch (Transform::movedIn). Closing it returns it and starts the next: every
  // change made so far carries at most the returned stamp, every later one a greater, so one
  // who keeps placements knows what moved since it last closed an epoch.
  std::uint64_t closePlacementEpoch() const { return placementEpoch_++; }
  const std::vector<GameObject*>& roots() const { return roots_; }
  std::size_t objectCount() const { return objects_.size(); }

  // Components created while a batch is open wake (Awake, OnEnable) together when the
  // outermost batch closes, so wiring done after AddComponent is in place when they do.
  class Batch {
   public:
    explicit Batch(Engine& e) : engine_(e) { ++engine_.batchDepth_; }
    ~Batch() { engine_.closeBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Engine& engine_;
  };

  // One frame of the front end (with a frame tap: as many as it asks for); a negative or
  // non-finite frame time counts as 0.
  void Step(float unscaledSeconds);
  // Inside Step (components, routines, the physics), as opposed to between frames.
  bool stepping() const { return stepping_; }

  // Sees each frame before it runs (see FrameTap); one at a time, none by default.
  void setFrameTap(FrameTap* tap) { tap_ = tap; }
  FrameTap* frameTap() const { return tap_; }

  // Everything a run's timing depends on: the clocks and the part of a fixed step not yet run.
  // A recorded run starts from the one it was recorded with.
  struct ClockState {
    Time time;
    double fixedAccumulator = 0;
  };
  ClockState clockState() const { return {time_, fixedAccumulator_}; }
  void restoreClockState(const ClockState& state) {
    time_ = state.time;
    fixedAccumulator_ = state.fixedAccumulator;
  }

  // Timed work; see Component::StartCoroutine and Component::Invoke.
  void startRoutine(Component& owner, Routine routine);
  void invoke(Component& owner, float seconds, std::function<void()> call, bool scaled = true);
  void stopRoutines(const Component& owner);

 private:
  friend class Component;
  friend class GameObject;
  friend struct Transform;
  struct RoutineEntry {
    Weak<Component> owner;
    const Component* ownerKey;
    std::coroutine_handle<Routine::promise_type> handle;
    std::uint64_t resumedIn = 0;  // the step it was started or last resumed in
  };
  struct DelayedCall {
    Weak<Component> owner;
    double due;
    bool scaled;
    std::function<void()> call;
  };

  void stepOnce(float unscaledSeconds);
  void openSettings(const std::filesystem::path& file);
  void attach(Component& component);
  void refresh(Component& component);
  void refreshTree(GameObject& object);
  void closeBatch();
  void runStarts();
  void runRoutines();
  void resumeRoutine(std::size_t index);
  void endRoutine(std::size_t index);
  void runDelayedCalls();
  void endOfFrame();
  // OnDisable then OnDestroy, once each, for the object and everything under it. Without
  // unlinkNow the object stays in its parent's list until the garbage is collected.
  void destroyNow(GameObject& object, bool unlinkNow = true);
  void unlinkDestroyed();
  void loadPendingScene();
  void collectGarbage();
  void unlinkFromParent(GameObject& object);
  void linkToParent(GameObject& object, GameObject* parent);
  void dispatch(std::vector<Component*>& list, void (Component::*hook)());

  Time time_;
  std::unique_ptr<FolderLock> lock_;  // taken first, let go last
  std::unique_ptr<Database> database_;
  std::unique_ptr<SavedSettings> settings_;
  Application application_;
  AudioListener audio_;
  Input input_;
  MainLoopQueue mainLoop_;
  SceneManager scenes_;
  Services services_;
  std::mt19937 random_;

  std::unique_ptr<PhysicsWorld> physics_;  // outlives the objects: their colliders leave it as they go
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> updaters_, lateUpdaters_, fixedUpdaters_, starters_, pendingAwake_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<RoutineEntry> routines_;
  std::vector<std::coroutine_handle<>> running_;  // routines resumed and not yet suspended, innermost last
  std::vector<DelayedCall> delayed_;
  std::vector<DelayedCall> dueNow_;  // the calls running this frame
  std::uint64_t stepSerial_ = 0;  // steps begun, counted from 1
  std::uint64_t hierarchyVersion_ = 0;
  mutable std::uint64_t placementEpoch_ = 1;
  struct TagAnswer {
    std::string tag;
    GameObject* found;
    std::uint64_t version;
  };
  mutable std::vector<TagAnswer> tagAnswers_;
  double fixedAccumulator_ = 0.0;
  int batchDepth_ = 0;
  bool garbage_ = false;
  bool stepping_ = false;
  FrameTap* tap_ = nullptr;
};

}  // namespace ct
