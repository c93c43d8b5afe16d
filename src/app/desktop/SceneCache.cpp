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

int SceneCache::nodeFor(const GameObject& object) {
  if (auto it = nodeOf_.find(&object); it != nodeOf_.end()) return it->second;
  const Transform* parent = object.transform().parent();
  const int parentNode = parent ? nodeFor(*parent->owner) : -1;
  const Transform& t = object.transform();
  nodes_.push_back({&object, parentNode, 0, t.localPosition, t.localRotation, t.localScale, {}, 0, 0});
  const int node = static_cast<int>(nodes_.size() - 1);
  nodeOf_.emplace(&object, node);
  return node;
}

// Puts the nodes in depth-first order, so that each one's nodes below it follow it together.
void SceneCache::orderNodes() {
  const std::size_t count = nodes_.size();
  std::vector<int> firstChild(count, -1), nextSibling(count, -1), roots;
  for (std::size_t i = count; i-- > 0;) {
    const int parent = nodes_[i].parent;
    if (parent < 0) continue;
    nextSibling[i] = firstChild[static_cast<std::size_t>(parent)];
    firstChild[static_cast<std::size_t>(parent)] = static_cast<int>(i);
  }
  for (std::size_t i = 0; i < count; ++i)
    if (nodes_[i].parent < 0) roots.push_back(static_cast<int>(i));
  std::vector<int> order, open(roots.rbegin(), roots.rend()), newIndex(count);
  order.reserve(count);
  while (!open.empty()) {
    const int at = open.back();
    open.pop_back();
    newIndex[static_cast<std::size_t>(at)] = static_cast<int>(order.size());
    order.push_back(at);
    std::size_t first = open.size();
    for (int c = firstChild[static_cast<std::size_t>(at)]; c >= 0; c = nextSibling[static_cast<std::size_t>(c)]) open.push_back(c);
    std::reverse(open.begin() + static_cast<std::ptrdiff_t>(first), open.end());
  }
  std::vector<Node> ordered;
  ordered.reserve(count);
  for (int old : order) {
    Node n = nodes_[static_cast<std::size_t>(old)];
    if (n.parent >= 0) n.parent = newIndex[static_cast<std::size_t>(n.parent)];
    ordered.push_back(n);
  }
  for (std::size_t i = count; i-- > 0;) {
    Node& n = ordered[i];
    if (n.end == 0) n.end = static_cast<int>(i + 1);
    if (n.parent >= 0) {
      Node& parent = ordered[static_cast<std::size_t>(n.parent)];
      parent.end = std::max(parent.end, n.end);
    }
  }
  nodes_ = std::move(ordered);
  for (Member& m : members_) m.node = newIndex[static_cast<std::size_t>(m.node)];
}

void SceneCache::rebuild(const Engine& engine, const RenderIndex& index) {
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
  nodeOf_.clear();
  for (MeshRenderer* r : index.meshes()) {
    if (!r->isActiveAndEnabled()) continue;
    members_.push_back({r, nodeFor(r->gameObject()), -1, lookOf(*r), {}});
  }
  nodeOf_.clear();
  orderNodes();
  refreshNodes(engine, true);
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
// with the cached chain, so no cached object that has since gone is ever touched. A node
// found in place already in this check had the rest of its chain checked then.
bool SceneCache::chainsIntact() {
  ++chainChecks_;
  for (const Member& m : members_) {
    const GameObject* object = &m.renderer->gameObject();
    int node = m.node;
    while (true) {
      Node& at = nodes_[static_cast<std::size_t>(node)];
      if (at.checkedIn == chainChecks_) break;
      const Transform* parent = object->transform().parent();
      const GameObject* actual = parent ? parent->owner : nullptr;
      const int expectedNode = at.parent;
      const GameObject* expected = expectedNode < 0 ? nullptr : nodes_[static_cast<std::size_t>(expectedNode)].object;
      if (actual != expected) return false;
      at.checkedIn = chainChecks_;
      if (!actual) break;
      object = actual;
      node = expectedNode;
    }
  }
  return true;
}

// Visits only the objects stamped as moved since the last refresh, and the objects above
// them; a subtree with nothing moved in it, under a parent that stayed, is passed over whole.
void SceneCache::refreshNodes(const Engine& engine, bool all) {
  ++refreshes_;
  const std::uint64_t since = seenEpoch_;
  seenEpoch_ = engine.closePlacementEpoch();
  for (std::size_t i = 0; i < nodes_.size();) {
    Node& n = nodes_[i];
    const Transform& t = n.object->transform();
    const bool parentMoved = n.parent >= 0 && moved(nodes_[static_cast<std::size_t>(n.parent)]);
    if (!all && !parentMoved && t.movedBelowIn() <= since) {
      i = static_cast<std::size_t>(n.end);
      continue;
    }
    ++i;
    // A stamp says a value was written; one written back to what it was moves nothing.
    const bool changed = all || parentMoved ||
                         (t.movedIn() > since && (!(t.localPosition == n.position) || !(t.localRotation == n.rotation) ||
                                                  !(t.localScale == n.scale)));
    if (!changed) continue;
    changed_ = true;
    n.movedIn = refreshes_;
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
    rebuild(engine, index);
    rebuilt = true;
  } else {
    refreshNodes(engine, false);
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
      const bool moved = this->moved(nodes_[static_cast<std::size_t>(m.node)]);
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
    rebuild(engine, index);
    rebuilt = otherChange = true;
  }
  onlyMoved_ = false;
}

}  // namespace ct::desktop
