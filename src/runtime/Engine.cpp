#include "runtime/Engine.h"

#include "runtime/FrameTap.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

#include "runtime/Database.h"
#include "runtime/FolderLock.h"
#include "runtime/FrameTap.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/SavedSettings.h"
#include "runtime/physics/PhysicsWorld.h"

namespace ct {
namespace {

Engine* g_current = nullptr;

std::vector<std::string_view> splitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  while (true) {
    auto slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// The object's name and its nearest ancestors' names end with the given parts.
bool matchesPath(const GameObject& object, const std::vector<std::string_view>& parts) {
  const Transform* at = &object.transform();
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!at || at->gameObject().name != *it) return false;
    at = at->parent();
  }
  return true;
}

template <class F>
void walk(const std::vector<GameObject*>& level, F&& visit) {
  for (auto* object : level) {
    visit(*object);
    walk(object->transform().children(), visit);
  }
}

}  // namespace

namespace detail {
double scaledNow() { return Engine::current().time().time; }
double unscaledNow() { return Engine::current().time().unscaledTime; }
}  // namespace detail

Engine::Engine(EngineOptions options) : random_(options.seed) {
  if (g_current) throw std::logic_error("only one engine may run at a time");
  application_.persistentDataPath = options.dataFolder.empty() ? defaultDataFolder() : options.dataFolder;
  application_.identifier = options.identifier;
  lock_ = std::make_unique<FolderLock>(application_.persistentDataPath);
  openSettings(application_.persistentDataPath / "settings.db");
  physics_ = std::make_unique<PhysicsWorld>(*this);
  g_current = this;
}

// A damaged settings file must not keep the game from starting: it is kept beside the data
// under another name, never deleted, and the game goes on with fresh settings; the same when
// damage is first met by a read or a write later in the run.
void Engine::openSettings(const std::filesystem::path& file) {
  database_ = std::make_unique<Database>(file, Database::OnDamage::StartAfresh);
  settings_ = std::make_unique<SavedSettings>(*database_);
}

Engine::~Engine() {
  // A root's OnDestroy may destroy a later root: destroyNow passes over what is already gone.
  for (auto* root : std::vector(roots_)) destroyNow(*root, false);
  collectGarbage();
  // A frame's cleanup may start another routine; it goes in the next round.
  while (!routines_.empty()) {
    auto left = std::move(routines_);
    routines_.clear();
    for (auto& r : left)
      if (r.handle) r.handle.destroy();
  }
  g_current = nullptr;
}

Engine& Engine::current() {
  assert(g_current && "no engine is running");
  return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  if (parent && parent->destroyed_) {
    Log::error("Cannot put " + name + " under " + parent->path() + ", which is destroyed");
    parent = nullptr;
  }
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  linkToParent(object, parent);
  object.refreshActive(parent ? parent->activeInHierarchy() : true);
  return object;
}

void Engine::linkToParent(GameObject& object, GameObject* parent) {
  ++hierarchyVersion_;
  object.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&object);
  // What moved below the object now counts as moved below its new parents too.
  const std::uint64_t movedBelow = object.transform_.movedBelowIn_;
  for (GameObject* above = parent; above && above->transform_.movedBelowIn_ < movedBelow; above = above->parent_)
    above->transform_.movedBelowIn_ = movedBelow;
  // A new object has nothing yet; one moved with its components may take colliders along.
  if (!object.components_.empty() || !object.children_.empty()) physics_->hierarchyChanged();
}

void Engine::unlinkFromParent(GameObject& object) {
  ++hierarchyVersion_;
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  std::erase(siblings, &object);
  object.parent_ = nullptr;
}

GameObject& Engine::Instantiate(GameObject& original, Transform* parent) {
  Batch batch(*this);
  CloneMap map;
  std::vector<std::pair<Component*, Component*>> copies;
  std::function<GameObject&(GameObject&, GameObject*)> copy = [&](GameObject& from, GameObject* under) -> GameObject& {
    GameObject& to = CreateObject(from.name, under);
    to.tag = from.tag;
    to.layer = from.layer;
    to.transform().localPosition = from.transform().localPosition;
    to.transform().localRotation = from.transform().localRotation;
    to.transform().localScale = from.transform().localScale;
    to.activeSelf_ = from.activeSelf_;
    to.refreshActive(under ? under->activeInHierarchy() : true);
    map.add(&from, &to);
    for (const auto& component : from.components_) {
      if (component->destroyed()) continue;
      auto clone = component->clone();
      Component* raw = clone.get();
      to.attach(std::move(clone));
      map.add(component.get(), raw);
    }
    for (auto* child : std::vector(from.children_)) copy(*child, &to);
    return to;
  };
  GameObject& root = copy(original, nullptr);
  root.transform().setPosition(original.transform().position());
  root.transform().setRotation(original.transform().rotation());
  root.transform().localScale = original.transform().lossyScale();
  if (parent) root.transform().SetParent(parent, true);
  walk(std::vector<GameObject*>{&root}, [&](GameObject& o) {
    for (auto& c : o.components_) c->Remap(map);
  });
  return root;
}

void Engine::Destroy(GameObject& object) {
  if (object.destroyed_ || object.destroyQueued_) return;
  object.destroyQueued_ = true;
  destroyQueue_.push_back(&object);
}

bool Engine::destroyPending(const GameObject& object) const {
  for (const GameObject* at = &object; at; at = at->parent_)
    if (at->destroyQueued_) return true;
  return false;
}

void Engine::DestroyImmediate(GameObject& object) {
  if (!object.destroyed_) destroyNow(object);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  root->persistent_ = true;
}

GameObject* Engine::Find(std::string_view path) const {
  auto parts = splitPath(path);
  GameObject* found = nullptr;
  walk(roots_, [&](GameObject& o) {
    if (!found && !o.destroyed_ && o.activeInHierarchy() && matchesPath(o, parts)) found = &o;
  });
  return found;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  auto answer = std::find_if(tagAnswers_.begin(), tagAnswers_.end(), [&](const TagAnswer& a) { return a.tag == tag; });
  if (answer != tagAnswers_.end() && answer->version == hierarchyVersion_ && (!answer->found || answer->found->tag == tag))
    return answer->found;
  GameObject* found = nullptr;
  walk(roots_, [&](GameObject& o) {
    if (!found && !o.destroyed_ && o.activeInHierarchy() && o.tag == tag) found = &o;
  });
  if (answer == tagAnswers_.end()) answer = tagAnswers_.insert(tagAnswers_.end(), {std::string(tag), nullptr, 0});
  answer->found = found;
  answer->version = hierarchyVersion_;
  return found;
}

std::vector<GameObject*> Engine::FindAll(std::string_view path) const {
  auto parts = splitPath(path);
  std::vector<GameObject*> found;
  walk(roots_, [&](GameObject& o) {
    if (!o.destroyed_ && matchesPath(o, parts)) found.push_back(&o);
  });
  return found;
}

void Engine::attach(Component& c) {
  if (c.owner_->destroyed_) {
    // It goes with its object and never wakes or enters a per-frame list.
    Log::warning("A component added to " + c.owner_->path() + ", which is destroyed, is destroyed with it");
    c.destroyed_ = true;
    c.token_.reset();
    return;
  }
  if (c.usesUpdate_) updaters_.push_back(&c);
  if (c.usesLateUpdate_) lateUpdaters_.push_back(&c);
  if (c.usesFixedUpdate_) fixedUpdaters_.push_back(&c);
  if (batchDepth_ > 0) {
    c.awaitingBatch_ = true;
    pendingAwake_.push_back(&c);
  } else
    refresh(c);
}

void Engine::closeBatch() {
  if (--batchDepth_ > 0) return;
  // No batch is open while these wake: what their Awake and OnEnable create wakes at once.
  auto batch = std::move(pendingAwake_);
  pendingAwake_.clear();
  for (Component* c : batch) c->awaitingBatch_ = false;
  for (Component* c : batch) refresh(*c);
}

// Brings one component's lifecycle in line with its object's state.
void Engine::refresh(Component& c) {
  if (c.destroyed_ || !c.owner_ || c.awaitingBatch_) return;
  auto active = [&c] { return c.owner_->activeInHierarchy() && !c.owner_->destroyed_; };
  if (active() && !c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // Awake may have switched its own object off or destroyed it.
  const bool on = active() && c.enabled_ && !c.destroyed_;
  if (on && !c.onEnableCalled_) {
    c.onEnableCalled_ = true;
    c.OnEnable();
    if (!c.started_) starters_.push_back(&c);
  } else if (!on && c.onEnableCalled_) {
    c.onEnableCalled_ = false;
    c.runnable_ = false;
    c.OnDisable();
  }
  c.runnable_ = c.onEnableCalled_ && c.started_ && !c.destroyed_;
}

void Engine::refreshTree(GameObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) refresh(*object.components_[i]);
  for (auto* child : std::vector(object.children_)) refreshTree(*child);
}

void Engine::Step(float unscaledSeconds) {
  if (!tap_) return stepOnce(unscaledSeconds);
  const int runs = tap_->framesPerStep(unscaledSeconds);
  for (int i = 0; i < runs && tap_; ++i) {
    float seconds = unscaledSeconds;
    tap_->beforeStep(seconds, input_);
    stepOnce(seconds);
  }
}

void Engine::stepOnce(float unscaledSeconds) {
  // A clock read that went wrong (NaN, infinite, backwards) is a frame of no time: it must
  // not poison the clocks and the fixed-step accumulator for the rest of the run.
  if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0) unscaledSeconds = 0;
  ++stepSerial_;
  stepping_ = true;
  struct SteppingEnds {
    bool& flag;
    ~SteppingEnds() { flag = false; }
  } steppingEnds{stepping_};
  time_.unscaledDeltaTime = unscaledSeconds;
  time_.deltaTime = time_.paused ? 0.0f : unscaledSeconds * time_.timeScale;
  time_.unscaledTime += unscaledSeconds;
  time_.time += time_.deltaTime;

  mainLoop_.drain();
  runStarts();

  fixedAccumulator_ = std::min<double>(fixedAccumulator_ + time_.deltaTime, time_.maximumDeltaTime);
  const float frameDelta = time_.deltaTime;
  while (time_.fixedDeltaTime > 0 && fixedAccumulator_ >= time_.fixedDeltaTime) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    dispatch(fixedUpdaters_, &Component::FixedUpdate);
    physics_->step(time_.fixedDeltaTime);
  }
  if (time_.fixedDeltaTime > 0) physics_->interpolate(static_cast<float>(fixedAccumulator_ / time_.fixedDeltaTime));
  time_.deltaTime = frameDelta;

  dispatch(updaters_, &Component::Update);
  runRoutines();
  runDelayedCalls();
  dispatch(lateUpdaters_, &Component::LateUpdate);
  endOfFrame();
  ++time_.frameCount;
}

void Engine::dispatch(std::vector<Component*>& list, void (Component::*hook)()) {
  // Components added during the loop start next frame, so the size taken here is enough.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c->runnable_) (c->*hook)();
  }
}

void Engine::runStarts() {
  auto batch = std::move(starters_);
  starters_.clear();
  for (Component* c : batch) {
    if (c->destroyed_ || c->started_ || !c->onEnableCalled_) continue;
    c->started_ = true;
    c->runnable_ = true;
    c->Start();
  }
}

void Engine::startRoutine(Component& owner, Routine routine) {
  auto handle = routine.release();
  if (!handle) return;
  if (owner.destroyed()) {
    handle.destroy();
    return;
  }
  routines_.push_back({Weak<Component>(&owner), &owner, handle, stepSerial_});
  resumeRoutine(routines_.size() - 1);  // runs to its first wait at once
}

void Engine::stopRoutines(const Component& owner) {
  // Out of the list first: a frame's cleanup may start routines, which moves the list.
  std::vector<std::coroutine_handle<>> stopped;
  for (auto& r : routines_)
    if (r.ownerKey == &owner && r.handle) {
      // A routine that stops itself is still running: it is freed once it suspends.
      if (std::find(running_.begin(), running_.end(), r.handle) == running_.end()) stopped.push_back(r.handle);
      r.handle = {};
    }
  for (auto handle : stopped) handle.destroy();
  std::erase_if(delayed_, [&](const DelayedCall& d) { return d.owner.get() == &owner; });
  for (auto& d : dueNow_)
    if (d.owner.get() == &owner) d.owner.reset();
}

namespace {
std::string reason(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return std::string(": ") + e.what();
  } catch (...) {
    return {};
  }
}
}  // namespace

void Engine::resumeRoutine(std::size_t index) {
  auto handle = routines_[index].handle;
  running_.push_back(handle);
  handle.resume();
  running_.pop_back();
  // The routine may have started others, so the vector may have moved.
  auto& entry = routines_[index];
  entry.resumedIn = stepSerial_;
  const bool stopped = !entry.handle;
  if (!stopped && !handle.done()) return;
  if (!stopped && handle.promise().error)
    Log::error("A routine of " + entry.ownerKey->name() + " failed" + reason(handle.promise().error));
  entry.handle = {};
  handle.destroy();  // last: its cleanup may start routines
}

void Engine::endRoutine(std::size_t index) {
  auto handle = routines_[index].handle;
  routines_[index].handle = {};
  handle.destroy();
}

void Engine::runRoutines() {
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    auto handle = routines_[i].handle;
    if (!handle) continue;
    // Started or resumed earlier in this frame: a wait, even for the next frame, ends later.
    if (routines_[i].resumedIn == stepSerial_) continue;
    Component* owner = routines_[i].owner.get();
    if (!owner) {
      endRoutine(i);
      continue;
    }
    if (!owner->isActiveAndEnabled()) continue;
    auto& promise = handle.promise();
    if (promise.ready) {
      // The check runs inside the routine's frame: a stop from it frees the frame afterwards.
      running_.push_back(handle);
      bool ready = false;
      std::exception_ptr failure;
      try {
        ready = promise.ready(time_.time, time_.unscaledTime);
      } catch (...) {
        failure = std::current_exception();
      }
      running_.pop_back();
      if (!routines_[i].handle) {
        handle.destroy();
        continue;
      }
      if (failure) {
        Log::error("A routine of " + routines_[i].ownerKey->name() + " failed" + reason(failure));
        endRoutine(i);
        continue;
      }
      if (!ready) continue;
    }
    promise.ready = nullptr;
    resumeRoutine(i);
  }
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

void Engine::invoke(Component& owner, float seconds, std::function<void()> call, bool scaled) {
  const double now = scaled ? time_.time : time_.unscaledTime;
  delayed_.push_back({Weak<Component>(&owner), now + seconds, scaled, std::move(call)});
}

void Engine::runDelayedCalls() {
  std::erase_if(delayed_, [&](DelayedCall& d) {
    if (!d.owner || d.owner->destroyed()) return true;
    if (!d.owner->isActiveAndEnabled()) return false;
    if ((d.scaled ? time_.time : time_.unscaledTime) + 1e-9 < d.due) return false;
    dueNow_.push_back(std::move(d));
    return true;
  });
  std::stable_sort(dueNow_.begin(), dueNow_.end(),
                   [](const DelayedCall& a, const DelayedCall& b) { return a.due < b.due; });
  for (auto& d : dueNow_) {
    // An earlier call may have destroyed, stopped (owner reset) or switched off the owner of a later one.
    if (!d.owner || d.owner->destroyed()) continue;
    if (d.owner->isActiveAndEnabled())
      d.call();
    else
      delayed_.push_back(std::move(d));
  }
  dueNow_.clear();
}

void Engine::endOfFrame() {
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* object : queue) destroyNow(*object, false);
  }
  loadPendingScene();
  collectGarbage();
}

void Engine::destroyNow(GameObject& object, bool unlinkNow) {
  if (object.destroyed_) return;
  // Parts already destroyed belong to an outer destroyNow, which runs their hooks.
  std::vector<GameObject*> tree;
  std::vector<GameObject*> open{&object};
  while (!open.empty()) {
    GameObject* o = open.back();
    open.pop_back();
    tree.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      if (!(*it)->destroyed_) open.push_back(*it);
  }
  ++hierarchyVersion_;
  // Weak handles read null from here on.
  for (GameObject* o : tree) {
    o->destroyed_ = true;
    o->activeInHierarchy_ = false;
    o->token_.reset();
  }
  // By index: a hook may add components to its dying object (they are destroyed at once).
  for (GameObject* o : tree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) refresh(*o->components_[i]);  // OnDisable where it was on
  for (GameObject* o : tree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed_) continue;
      c.destroyed_ = true;
      c.runnable_ = false;
      c.token_.reset();
      if (c.awoken_) c.OnDestroy();
    }
  if (unlinkNow) unlinkFromParent(object);
  garbage_ = true;
}

void Engine::loadPendingScene() {
  auto& pending = scenes_.pending_;
  if (!pending) return;
  if (pending->framesToWait > 0) {
    --pending->framesToWait;
    if (pending->operation) pending->operation->progress = 0.9f;
    return;
  }
  auto request = std::move(*pending);
  pending.reset();
  for (auto* root : std::vector(roots_))
    if (!root->persistent_) destroyNow(*root, false);
  collectGarbage();
  // Each scene starts in a physics world of its own, so it plays alike however it was reached.
  physics_->resetIfEmpty();
  scenes_.active_ = request.name;
  // A copy: the builder may register scenes, which moves the stored ones.
  const SceneManager::Builder* stored = scenes_.builder(request.name);
  const SceneManager::Builder build = stored ? *stored : SceneManager::Builder{};
  {
    Batch batch(*this);
    if (build) build(*this);
  }
  if (request.operation) {
    request.operation->progress = 1.0f;
    request.operation->isDone = true;
  }
}

// Drops destroyed objects from the live lists they are still in: one pass over each list
// that holds any, however many went from it.
void Engine::unlinkDestroyed() {
  bool fromRoots = false;
  std::vector<GameObject*> parents;
  for (const auto& o : objects_) {
    if (!o->destroyed_) continue;
    if (!o->parent_)
      fromRoots = true;
    else if (!o->parent_->destroyed_)
      parents.push_back(o->parent_);
  }
  auto gone = [](const GameObject* o) { return o->destroyed_; };
  if (fromRoots) std::erase_if(roots_, gone);
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (GameObject* p : parents) std::erase_if(p->children_, gone);
}

void Engine::collectGarbage() {
  if (!garbage_) return;
  garbage_ = false;
  auto dead = [](Component* c) { return c->destroyed_; };
  std::erase_if(updaters_, dead);
  std::erase_if(lateUpdaters_, dead);
  std::erase_if(fixedUpdaters_, dead);
  std::erase_if(starters_, dead);
  std::erase_if(pendingAwake_, dead);
  // A destroy asked for while a scene load tore the object down would outlive it.
  std::erase_if(destroyQueue_, [](GameObject* o) { return o->destroyed_; });
  std::vector<std::coroutine_handle<>> ended;
  for (auto& r : routines_)
    if (r.handle && (!r.owner || r.owner->destroyed())) {
      ended.push_back(r.handle);
      r.handle = {};
    }
  for (auto handle : ended) handle.destroy();
  unlinkDestroyed();
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

}  // namespace ct
