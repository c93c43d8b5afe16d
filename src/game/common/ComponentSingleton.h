#pragma once
#include "runtime/Component.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Weak.h"

namespace ct {

namespace detail {
template <class T>
T* findActiveComponent(const std::vector<GameObject*>& level) {
  for (GameObject* object : level) {
    if (object->destroyed() || !object->activeInHierarchy()) continue;
    if (T* found = object->GetComponent<T>()) return found;
    if (T* found = findActiveComponent<T>(object->transform().children())) return found;
  }
  return nullptr;
}

// The stored instance unless it has been destroyed (with its scene or on its own).
template <class T>
T* live(const Weak<T>& stored) {
  T* t = stored.get();
  return t && !t->destroyed() ? t : nullptr;
}

// Found among the loaded objects, or made on an object of its own that outlives scene loads.
template <class T>
T* findOrMake(Weak<T>& stored) {
  if (T* t = live(stored)) return t;
  Engine& engine = Engine::current();
  T* t = findActiveComponent<T>(engine.roots());
  if (!t) {
    GameObject& holder = engine.CreateObject("Singleton");
    engine.DontDestroyOnLoad(holder);
    t = &holder.AddComponent<T>();
  }
  stored = t;
  return t;
}
}  // namespace detail

// Single-instance base: `Instance()` finds the first active T in the loaded scenes, or makes
// one. It neither survives scene changes nor removes duplicates.
//   class Popup : public ComponentSingleton<Popup> { ... };
template <class T>
class ComponentSingleton : public Behaviour<T> {
 public:
  static inline Weak<T> instance;
  static T& Instance() { return *detail::findOrMake(instance); }
};

// Single-instance base that survives scene changes: a second one created later removes its
// whole object and leaves the first in place. A class that overrides Awake calls this one
// first and stops when `isDuplicate()`.
template <class T>
class PersistentComponentSingleton : public Behaviour<T> {
 public:
  static inline Weak<T> instance;
  static T& Instance() { return *detail::findOrMake(instance); }

  void Awake() override {
    Engine& engine = this->engine();
    engine.DontDestroyOnLoad(this->gameObject());
    T* stored = detail::live(instance);
    if (stored && stored != this) {
      duplicate_ = true;
      engine.Destroy(this->gameObject());
      return;
    }
    instance = static_cast<T*>(this);
  }
  bool isDuplicate() const { return duplicate_; }

 private:
  bool duplicate_ = false;
};

}  // namespace ct
