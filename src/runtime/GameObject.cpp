/*
 * Keeps the object tree: active state flows down from parent to child, while world placement is
 * found by walking up to the root. The links themselves live in GameObject, and Transform reaches
 * them through its owner. World values are composed from the local ones on each call, and the
 * world setters convert back into local values. SetActive and SetParent both bring the flags of
 * the subtree up to date before they hand it to the engine's refreshTree.
 */
#include "runtime/GameObject.h"

#include <algorithm>

#include "runtime/Engine.h"
#include "runtime/Log.h"

namespace ct {

GameObject::GameObject(Engine& engine, std::string n)
    : name(std::move(n)), engine_(engine), token_(std::make_shared<const bool>(true)) {
  // Transform finds its parent, its children and the engine through this pointer, so it is set
  // before anything walks the tree.
  transform_.owner = this;
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  ++engine_.hierarchyVersion_;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
  engine_.refreshTree(*this);
}

// Recomputes the whole subtree. activeSelf_ is left alone, so switching a parent back on revives
// only those children that were not switched off themselves.
void GameObject::refreshActive(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (auto* child : children_) child->refreshActive(activeInHierarchy_);
}

// The owner is set and the component stored before the engine sees it. The reference outlives the
// move because only the unique_ptr moves, not the component.
void GameObject::attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  engine_.attach(ref);
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name : name;
}

Transform* Transform::parent() const { return owner->parent_ ? &owner->parent_->transform_ : nullptr; }
const std::vector<GameObject*>& Transform::children() const { return owner->children_; }
std::size_t Transform::childCount() const { return owner->children_.size(); }
Transform& Transform::GetChild(std::size_t index) const { return owner->children_.at(index)->transform_; }

void Transform::moved() {
  const std::uint64_t now = owner ? owner->engine_.placementEpoch_ : 1;
  movedIn_ = now;
  // The objects above already stamped in this epoch had everything above them stamped too.
  for (Transform* at = this; at && at->movedBelowIn_ < now; at = at->parent()) at->movedBelowIn_ = now;
}

Mat4 Transform::localToWorldMatrix() const {
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

// The object's own rotation and scale do not affect where its origin lies, so only the parent's
// matrix is applied.
Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->localToWorldMatrix().transformPoint(localPosition) : localPosition;
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation : localRotation;
}

// Multiplies axis by axis: 3 under a parent of 2 gives 6. A turned child of an unevenly scaled
// parent is sheared in localToWorldMatrix, which three factors cannot express.
Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale().scaled(localScale) : localScale;
}

namespace {
float safeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
}  // namespace

void Transform::setPosition(const Vec3& world) {
  const Transform* p = parent();
  if (!p) {
    localPosition = world;
    return;
  }
  localPosition = p->localToWorldMatrix().inverseAffine().transformPoint(world);
}

// Solves rotation(), parent * local = world, for the local part; the inverse therefore goes on the
// left.
void Transform::setRotation(const Quat& world) {
  const Transform* p = parent();
  localRotation = p ? p->rotation().inverse() * world : world;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (owner->destroyed_) {
    Log::error("Cannot move " + owner->path() + ", which is destroyed");
    return;
  }
  if (newParent && newParent->owner->destroyed_) {
    Log::error("Cannot put " + owner->path() + " under " + newParent->owner->path() + ", which is destroyed");
    return;
  }
  // An object under itself would make every upward walk endless, so the new parent's ancestors are
  // searched first.
  for (const Transform* at = newParent; at; at = at->parent())
    if (at == this) {
      Log::error("Cannot put " + owner->path() + " under " + newParent->owner->path() + ", which is " + owner->path() +
                 " or below it");
      return;
    }
  // Read before unlinking, while the old parent still counts toward the world values.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  owner->engine_.unlinkFromParent(*owner);
  owner->engine_.linkToParent(*owner, newParent ? newParent->owner : nullptr);
  // The setters read parent(), so they run after the link. A world scale of 6 under a parent of
  // scale 2 becomes a local 3; an axis on which the parent's scale is 0 gets 0.
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    const Vec3 ps = parent() ? parent()->lossyScale() : Vec3{1, 1, 1};
    localScale = {safeDivide(worldScale.x, ps.x), safeDivide(worldScale.y, ps.y), safeDivide(worldScale.z, ps.z)};
  }
  owner->refreshActive(owner->parent_ ? owner->parent_->activeInHierarchy_ : true);
  owner->engine_.refreshTree(*owner);
}

// Takes the first child with a matching name at each level and does not go back to try a namesake.
// An empty path gives this transform itself, and "A/" gives the same as "A".
Transform* Transform::Find(std::string_view path) const {
  const GameObject* at = owner;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto* child : at->children_)
      if (child->name == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(&at->transform_);
}

GameObject* CloneMap::map(GameObject* original) const {
  auto it = objects_.find(original);
  return it == objects_.end() ? original : it->second;
}

Component* CloneMap::mapComponent(Component* original) const {
  auto it = components_.find(original);
  return it == components_.end() ? original : it->second;
}

}  // namespace ct
