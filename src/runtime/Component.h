#pragma once
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "runtime/ComponentMemory.h"
#include "runtime/Weak.h"

namespace ct {

class Engine;
class GameObject;
class CloneMap;
struct Transform;
struct Routine;
struct Collision;

// The lifecycle of a component, and the order of a frame, are written down once: in Engine.h.
class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&);
  Component& operator=(const Component&) = delete;

  // Components are packed together (see ComponentMemory.h); over-aligned ones use the heap.
  static void* operator new(std::size_t size) { return componentMemory::allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { componentMemory::release(block, size); }
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
    ::operator delete(block, size, align);
  }
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(GameObject&) {}
  virtual void OnTriggerStay(GameObject&) {}
  virtual void OnTriggerExit(GameObject&) {}
  virtual void OnCollisionEnter(const Collision&) {}

  // A copy for a cloned object; references into the copied hierarchy are fixed in Remap.
  virtual std::unique_ptr<Component> clone() const = 0;
  virtual void Remap(const CloneMap&) {}

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Timed work owned by this component: it ends when the component is destroyed and waits
  // while the component is not active and enabled.
  void StartCoroutine(Routine routine);
  void Invoke(float seconds, std::function<void()> call);
  void StopAllCoroutines();

  const LifeToken& lifeToken() const { return token_; }
  bool destroyed() const { return destroyed_; }

 protected:
  // Per-frame hooks the concrete class overrides; set by Behaviour<T> so that dispatch
  // skips what a class does not use.
  bool usesUpdate_ = true, usesLateUpdate_ = true, usesFixedUpdate_ = true;

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  LifeToken token_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;
  bool runnable_ = false;  // started, enabled, active in the scene, not destroyed
  bool awaitingBatch_ = false;  // created inside an open batch that has not closed yet
  bool destroyed_ = false;
};

// Base of every concrete component: supplies clone() and which per-frame hooks it overrides.
// A subclass of a concrete component names both, so its copies keep their class:
//   struct HornButton : Behaviour<HornButton, Button> { ... };
template <class Derived, class Base = Component>
class Behaviour : public Base {
 public:
  using CopiedAs = Derived;

  template <class... Args>
  Behaviour(Args&&... args) : Base(std::forward<Args>(args)...) {  // NOLINT: forwards to the base
    this->usesUpdate_ = !std::is_same_v<decltype(&Derived::Update), void (Component::*)()>;
    this->usesLateUpdate_ = !std::is_same_v<decltype(&Derived::LateUpdate), void (Component::*)()>;
    this->usesFixedUpdate_ = !std::is_same_v<decltype(&Derived::FixedUpdate), void (Component::*)()>;
  }
  Behaviour(const Behaviour&) = default;

  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

namespace detail {
template <class M>
struct CloneDeclarer;
template <class R, class C>
struct CloneDeclarer<R (C::*)() const> {
  using type = C;
};
template <class C>
concept NamesItsCopy = requires { typename C::CopiedAs; };
template <class C>
struct CopyOf {
  using type = C;
};
template <NamesItsCopy C>
struct CopyOf<C> {
  using type = typename C::CopiedAs;
};
// The class a copy of T is made as: T's own clone, or the Behaviour that supplies it.
template <class T>
using CopiedAs = typename CopyOf<typename CloneDeclarer<decltype(&T::clone)>::type>::type;
}  // namespace detail

}  // namespace ct
