#include "app/desktop/SceneCache.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/desktop/ShapeMesh.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/render/RenderIndex.h"

namespace ct::desktop {
namespace {

// How far the points of a shape's bounding sphere went between two placements, at most.
float shiftOf(const Mat4& before, const Mat4& after, float radius) {
  float turn = 0;
  for (int c = 0; c < 3; ++c) {
    const Vec3 a{before.at(0, c), before.at(1, c), before.at(2, c)}, b{after.at(0, c), after.at(1, c), after.at(2, c)};
    const float length = std::max(b.length(), 1e-6f);
    turn = std::max(turn, (b - a).length() / length);
  }
  const Vec3 move{after.m[12] - before.m[12], after.m[13] - before.m[13], after.m[14] - before.m[14]};
  return move.length() + turn * radius;
}


}  // namespace

SceneCache::Look SceneCache::lookOf(const MeshRenderer& r) {
  const Material* m = r.material.get();
  if (!m) return {r.shape, nullptr, {}, nullptr, {}, false};
  return {r.shape, m, m->color, m->texture.get(), m->textureScale, r.isStatic && m->color.a >= 1.0f && !m->unlit};
}

int SceneCache::nodeFor(const GameObject& object, std::vector<std::pair<const GameObject*, int>>& seen) {
  auto it = std::lower_bound(seen.begin(), seen.end(), &object, [](const auto& e, const GameObject* o) { return e.first < o; });
  if (it != seen.end() && it->first == &object) return it->second;
  const Transform* parent = object.transform().parent();
  const int parentNode = parent ? nodeFor(*parent->owner, seen) : -1;
  const Transform& t = object.transform();
  nodes_.push_back({&object, parentNode, t.localPosition, t.localRotation, t.localScale, {}, true});
  const int node = static_cast<int>(nodes_.size() - 1);
  it = std::lower_bound(seen.begin(), seen.end(), &object, [](const auto& e, const GameObject* o) { return e.first < o; });
  seen.insert(it, {&object, node});
  return node;
}

void SceneCache::rebuild(const RenderIndex& index) {
  ++rebuilds_;
  changed_ = true;
  index_ = &index;
  version_ = index.version();
  // Merged squares whose shapes stay the same, in the same places and looks, are kept.
  struct Kept {
    std::vector<std::pair<Look, Mat4>> shapes;
    std::unique_ptr<BlockMesh, BlockMeshDeleter> mesh;
  };
  std::map<std::pair<int, int>, Kept> kept;
  for (StaticBlock& b : blocks_) {
    if (b.dirty || !b.mesh) continue;
    Kept k;
    for (std::size_t i : b.members) k.shapes.emplace_back(members_[i].look, members_[i].placed.world);
    k.mesh = std::move(b.mesh);
    kept.emplace(b.cell, std::move(k));
  }
  nodes_.clear();
  members_.clear();
  blocks_.clear();
  std::vector<std::pair<const GameObject*, int>> seen;
  for (MeshRenderer* r : index.meshes()) {
    if (!r->isActiveAndEnabled()) continue;
    members_.push_back({r, nodeFor(r->gameObject(), seen), -1, lookOf(*r), {}});
  }
  refreshNodes(true);
  std::map<std::pair<int, int>, int> blockOf;
  for (std::size_t i = 0; i < members_.size(); ++i) {
    Member& m = members_[i];
    place(m);
    if (!m.look.baked) continue;
    const std::pair<int, int> cell{static_cast<int>(std::floor(m.placed.centre.x / kBlockSize)),
                                   static_cast<int>(std::floor(m.placed.centre.z / kBlockSize))};
    auto [it, added] = blockOf.emplace(cell, static_cast<int>(blocks_.size()));
    if (added) blocks_.emplace_back().cell = cell;
    m.block = it->second;
    blocks_[static_cast<std::size_t>(m.block)].members.push_back(i);
  }
  for (StaticBlock& b : blocks_) {
    auto k = kept.find(b.cell);
    if (k == kept.end() || k->second.shapes.size() != b.members.size()) continue;
    bool same = true;
    for (std::size_t j = 0; same && j < b.members.size(); ++j) {
      const Member& m = members_[b.members[j]];
      const Mat4& was = k->second.shapes[j].second;
      same = k->second.shapes[j].first == m.look && std::equal(std::begin(was.m), std::end(was.m), std::begin(m.placed.world.m));
    }
    if (!same) continue;
    b.mesh = std::move(k->second.mesh);
    b.dirty = false;
  }
}

// Follows each shape's real parents, which are alive while the shape is, and compares them
// with the cached chain, so no cached object that has since gone is ever touched.
bool SceneCache::chainsIntact() const {
  for (const Member& m : members_) {
    const GameObject* object = &m.renderer->gameObject();
    int node = m.node;
    while (true) {
      const Transform* parent = object->transform().parent();
      const GameObject* actual = parent ? parent->owner : nullptr;
      const int expectedNode = nodes_[static_cast<std::size_t>(node)].parent;
      const GameObject* expected = expectedNode < 0 ? nullptr : nodes_[static_cast<std::size_t>(expectedNode)].object;
      if (actual != expected) return false;
      if (!actual) break;
      object = actual;
      node = expectedNode;
    }
  }
  return true;
}

void SceneCache::refreshNodes(bool all) {
  for (Node& n : nodes_) {
    const Transform& t = n.object->transform();
    const bool parentChanged = n.parent >= 0 && nodes_[static_cast<std::size_t>(n.parent)].changed;
    n.changed = all || parentChanged || !(t.localPosition == n.position) || !(t.localRotation == n.rotation) ||
                !(t.localScale == n.scale);
    if (!n.changed) continue;
    changed_ = true;
    n.position = t.localPosition;
    n.rotation = t.localRotation;
    n.scale = t.localScale;
    const Mat4 local = t.localMatrix();  // as Transform::localToWorldMatrix composes it
    n.world = n.parent >= 0 ? nodes_[static_cast<std::size_t>(n.parent)].world * local : local;
  }
}

void SceneCache::place(Member& m) const {
  const Node& n = nodes_[static_cast<std::size_t>(m.node)];
  m.placed.renderer = m.renderer;
  m.placed.world = n.world;
  m.placed.centre = {n.world.m[12], n.world.m[13], n.world.m[14]};
  m.placed.radius = radii_[static_cast<std::size_t>(m.renderer->shape)] * n.world.largestScale();
  m.placed.roundRadius = roundRadiusOf(m.renderer->shape, n.world);
}

void SceneCache::update(const Engine& engine, const Vec3& eye) {
  const RenderIndex& index = RenderIndex::of(engine);
  changed_ = false;
  motion_ = 0;
  bool rebuilt = false;
  // The parents can only have changed when the hierarchy did.
  const bool chainsKnown = engine.hierarchyVersion() == hierarchy_;
  hierarchy_ = engine.hierarchyVersion();
  if (&index != index_ || index.version() != version_ || (!chainsKnown && !chainsIntact())) {
    rebuild(index);
    rebuilt = true;
  } else {
    refreshNodes(false);
  }
  bool otherChange = rebuilt;
  moving_.clear();
  for (int pass = 0; pass < 2; ++pass) {
    bool regroup = false;
    for (Member& m : members_) {
      const Look look = lookOf(*m.renderer);
      if (look.baked != m.look.baked) {
        regroup = true;
        break;
      }
      const bool moved = nodes_[static_cast<std::size_t>(m.node)].changed;
      if (m.look.baked) {
        // Just rebuilt, every baked shape was placed and its square kept only if unchanged.
        if (!rebuilt && (moved || !(look == m.look))) {
          changed_ = otherChange = true;
          blocks_[static_cast<std::size_t>(m.block)].dirty = true;
          m.look = look;
          place(m);
        }
        continue;
      }
      const bool reshaped = look.shape != m.look.shape;
      if (!(look == m.look)) changed_ = otherChange = true;
      m.look = look;
      if (moved || reshaped) {
        const Mat4 before = m.placed.world;
        place(m);
        const float distance = std::max((m.placed.centre - eye).length(), 1.0f);
        motion_ = std::max(motion_, shiftOf(before, m.placed.world, m.placed.radius) / distance);
      }
      if (look.material) moving_.push_back(m.placed);
    }
    if (!regroup) {
      onlyMoved_ = changed_ && !otherChange;
      return;
    }
    moving_.clear();
    rebuild(index);
    rebuilt = otherChange = true;
  }
  onlyMoved_ = false;
}

}  // namespace ct::desktop
