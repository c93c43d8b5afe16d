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

namespace {
std::size_t slotOf(const GameObject* object, std::size_t mask) {
  return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask;
}
}  // namespace

// The table is open-addressed on the object's address, at least twice as large as the
// engine has objects, so it never fills.
int SceneCache::nodeFor(const GameObject& object) {
  const std::size_t mask = nodeOf_.size() - 1;
  for (std::size_t at = slotOf(&object, mask); nodeOf_[at].first; at = (at + 1) & mask)
    if (nodeOf_[at].first == &object) return nodeOf_[at].second;
  const Transform* parent = object.transform().parent();
  const int parentNode = parent ? nodeFor(*parent->owner) : -1;
  const int node = static_cast<int>(nodes_.size());
  nodes_.push_back({&object, parentNode, 0, {}, {}, {}, {}, 0, 0});
  std::size_t at = slotOf(&object, mask);
  while (nodeOf_[at].first) at = (at + 1) & mask;
  nodeOf_[at] = {&object, node};
  return node;
}

// Puts the nodes in depth-first order, so that each one's nodes below it follow it together.
void SceneCache::orderNodes() {
  const std::size_t count = nodes_.size();
  firstChild_.assign(count, -1);
  nextSibling_.assign(count, -1);
  newIndex_.assign(count, 0);
  open_.clear();
  for (std::size_t i = count; i-- > 0;) {
    const int parent = nodes_[i].parent;
    if (parent < 0) {
      open_.push_back(static_cast<int>(i));  // the roots, the first on top
      continue;
    }
    nextSibling_[i] = firstChild_[static_cast<std::size_t>(parent)];
    firstChild_[static_cast<std::size_t>(parent)] = static_cast<int>(i);
  }
  ordered_.clear();
  while (!open_.empty()) {
    const int at = open_.back();
    open_.pop_back();
    newIndex_[static_cast<std::size_t>(at)] = static_cast<int>(ordered_.size());
    Node n = nodes_[static_cast<std::size_t>(at)];
    if (n.parent >= 0) n.parent = newIndex_[static_cast<std::size_t>(n.parent)];
    ordered_.push_back(n);
    const std::size_t first = open_.size();
    for (int c = firstChild_[static_cast<std::size_t>(at)]; c >= 0; c = nextSibling_[static_cast<std::size_t>(c)]) open_.push_back(c);
    std::reverse(open_.begin() + static_cast<std::ptrdiff_t>(first), open_.end());
  }
  for (std::size_t i = count; i-- > 0;) {
    Node& n = ordered_[i];
    if (n.end == 0) n.end = static_cast<int>(i + 1);
    if (n.parent >= 0) {
      Node& parent = ordered_[static_cast<std::size_t>(n.parent)];
      parent.end = std::max(parent.end, n.end);
    }
  }
  nodes_.swap(ordered_);
  for (Member& m : members_) m.node = newIndex_[static_cast<std::size_t>(m.node)];
}

void SceneCache::rebuild(const Engine& engine, const RenderIndex& index) {
  ++rebuilds_;
  changed_ = true;
  index_ = &index;
  version_ = index.version();
  // Merged squares whose shapes stay the same, in the same places and looks, are kept: the
  // last members and squares are set aside to compare with.
  members_.swap(lastMembers_);
  blocks_.swap(lastBlocks_);
  lastCells_.clear();
  for (std::size_t b = 0; b < lastBlocks_.size(); ++b)
    if (!lastBlocks_[b].dirty && lastBlocks_[b].mesh) lastCells_.emplace_back(lastBlocks_[b].cell, b);
  std::sort(lastCells_.begin(), lastCells_.end());
  nodes_.clear();
  members_.clear();
  blocks_.clear();
  std::size_t table = 16;
  while (table < 2 * engine.objectCount()) table *= 2;
  nodeOf_.assign(table, {nullptr, 0});
  for (MeshRenderer* r : index.meshes()) {
    if (!r->isActiveAndEnabled()) continue;
    members_.push_back({r, nodeFor(r->gameObject()), -1, lookOf(*r), {}});
  }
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
    auto k = std::lower_bound(lastCells_.begin(), lastCells_.end(), std::make_pair(b.cell, std::size_t{0}));
    if (k == lastCells_.end() || k->first != b.cell) continue;
    StaticBlock& was = lastBlocks_[k->second];
    if (was.members.size() != b.members.size()) continue;
    bool same = true;
    for (std::size_t j = 0; same && j < b.members.size(); ++j) {
      const Member& m = members_[b.members[j]];
      const Member& w = lastMembers_[was.members[j]];
      same = w.look == m.look && std::equal(std::begin(w.placed.world.m), std::end(w.placed.world.m), std::begin(m.placed.world.m));
    }
    if (!same) continue;
    b.mesh = std::move(was.mesh);
    b.dirty = false;
  }
  // Squares not kept give their meshes back now, while the context that made them is current.
  lastBlocks_.clear();
  lastMembers_.clear();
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
  visited_ = placedAgain_ = 0;
  for (std::size_t i = 0; i < nodes_.size();) {
    Node& n = nodes_[i];
    ++visited_;
    const Transform& t = n.object->transform();
    const bool parentMoved = n.parent >= 0 && movedNow(nodes_[static_cast<std::size_t>(n.parent)]);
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
    ++placedAgain_;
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
      const bool moved = movedNow(nodes_[static_cast<std::size_t>(m.node)]);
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
