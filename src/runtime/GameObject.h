#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <unordered_map>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/Weak.h"
#include "runtime/render/Matrix.h"

namespace ct {

class Engine;
class GameObject;

struct Transform;

// One part of a transform's placement. It reads as the plain value (`->` for its members);
// an assignment that changes it stamps its transform, and the objects above it, with the
// engine's placement epoch, so what keeps placements between frames (the renderer's scene
// cache) looks only at what moved.
template <class T>
class PlacementPart {
 public:
  PlacementPart(Transform& owner, const T& value) : value_(value), transform_(&owner) {}
  PlacementPart(const PlacementPart&) = delete;
  PlacementPart& operator=(const PlacementPart& other) { return *this = other.value_; }
  PlacementPart& operator=(const T& value);

  operator const T&() const { return value_; }
  const T& value() const { return value_; }
  const T* operator->() const { return &value_; }
  template <class U>
  auto operator+(const U& other) const -> decltype(std::declval<const T&>() + other) { return value_ + other; }
  template <class U>
  auto operator-(const U& other) const -> decltype(std::declval<const T&>() - other) { return value_ - other; }
  template <class U>
  auto operator*(const U& other) const -> decltype(std::declval<const T&>() * other) { return value_ * other; }
  template <class U>
  PlacementPart& operator+=(const U& other) { return *this = value_ + other; }
  template <class U>
  PlacementPart& operator-=(const U& other) { return *this = value_ - other; }
  template <class U>
  PlacementPart& operator*=(const U& other) { return *this = value_ * other; }

 private:
  T value_;
  Transform* transform_;
};

struct Transform {
  Transform() = default;
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  PlacementPart<Vec3> localPosition{*this, {}};
  PlacementPart<Quat> localRotation{*this, {}};
  PlacementPart<Vec3> localScale{*this, {1, 1, 1}};

  GameObject& gameObject() const { return *owner; }
  Transform* parent() const;
  const std::vector<GameObject*>& children() const;
  std::size_t childCount() const;
  Transform& GetChild(std::size_t index) const;

  // Where the object sits in its parent, and in the world: the matrices the renderer draws with.
  Mat4 localMatrix() const { return Mat4::trs(localPosition, localRotation, localScale); }
  Mat4 localToWorldMatrix() const;
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);
  // Re-parents; with worldPositionStays the world placement is kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* Find(std::string_view path) const;

  // The placement epochs (Engine::closePlacementEpoch) of the last change to this object's own
  // placement, and of the last to it or any object below it; 0 when none since it was made.
  std::uint64_t movedIn() const { return movedIn_; }
  std::uint64_t movedBelowIn() const { return movedBelowIn_; }

  GameObject* owner = nullptr;

 private:
  template <class T>
  friend class PlacementPart;
  friend class Engine;
  void moved();

  std::uint64_t movedIn_ = 0, movedBelowIn_ = 0;
};

class GameObject {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Engine& engine() const { return engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_same_v<detail::CopiedAs<T>, T>,
                  "a subclass of a component derives from Behaviour<Subclass, Component> so its copies keep their class");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  const LifeToken& lifeToken() const { return token_; }
  bool destroyed() const { return destroyed_; }
  bool persistent() const { return persistent_; }
  // "Parent/Child" path from the root, for logs and the script runner.
  std::string path() const;

 private:
  friend class Engine;
  friend struct Transform;
  void attach(std::unique_ptr<Component> component);
  void refreshActive(bool parentActive);

  Engine& engine_;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  LifeToken token_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
  bool persistent_ = false;
};

template <class T>
PlacementPart<T>& PlacementPart<T>::operator=(const T& value) {
  if (!(value == value_)) {
    value_ = value;
    transform_->moved();
  }
  return *this;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
  if (auto* t = GetComponent<T>()) return t;
  for (auto* child : children_)
    if (auto* t = child->GetComponentInChildren<T>()) return t;
  return nullptr;
}

// Old-to-new table of a clone, handed to Component::Remap: references into the copied
// hierarchy move to the copy, references outside it stay.
class CloneMap {
 public:
  GameObject* map(GameObject* original) const;
  template <class T>
  T* map(T* original) const {
    if (!original) return nullptr;
    return static_cast<T*>(mapComponent(original));
  }
  template <class T>
  void operator()(T*& ref) const { ref = map(ref); }
  template <class T>
  void operator()(std::vector<T*>& refs) const {
    for (auto*& r : refs) r = map(r);
  }

  void add(GameObject* from, GameObject* to) { objects_.emplace(from, to); }
  void add(Component* from, Component* to) { components_.emplace(from, to); }

 private:
  Component* mapComponent(Component* original) const;
  std::unordered_map<GameObject*, GameObject*> objects_;
  std::unordered_map<Component*, Component*> components_;
};

}  // namespace ct
