/*
 * Keeps a Bullet world in step with the game's colliders and bodies and turns its contacts into
 * trigger and collision callbacks. Registering a component just makes a record; syncTopology
 * builds the Bullet side later, at the start of a step or a ray cast. A step takes in what the
 * game changed, simulates, corrects broken or too fast bodies, writes the poses back and sends
 * events last. The maps own the records while components and Bullet objects hold raw pointers to
 * them, and callbacks may remove records, so event code finds its pairs again by serial.
 */
#include "runtime/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/physics/BulletRecords.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"

namespace ct {

using physics::bt;
using physics::ours;
using physics::BodyRecord;
using physics::ColliderRecord;

namespace {

using PairKey = std::pair<std::uint64_t, std::uint64_t>;
// Smaller serial first, so (7, 3) and (3, 7) are both {3, 7} and a pair is found whichever way
// round Bullet reports it.
PairKey keyOf(std::uint64_t a, std::uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;
constexpr int kRayGroup = 64;  // pairs with nothing; only rays look at it

// World position and rotation without the scale, which a Bullet transform cannot hold; the scale
// goes into the shapes and offsets instead.
btTransform poseOf(const GameObject& object) {
  return btTransform(bt(object.transform().rotation()), bt(object.transform().position()));
}

bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
bool finite(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return finite(t.getOrigin()) && std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
         std::isfinite(q.w());
}

Vec3 absScale(const Vec3& s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// The twelve triangles of a box, in its collider's axes, scaled as the object is.
void addBoxTriangles(btTriangleMesh& mesh, const Vec3& center, const Quat& rotation, const Vec3& half, const Vec3& scale) {
  static constexpr int kFaces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                                        {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
  btVector3 corner[8];
  // The bits of the index choose the corner: 4 is the x side, 2 the y side, 1 the z side, so
  // corner 5 is (+x, -y, +z). The face table relies on this numbering.
  for (int i = 0; i < 8; ++i) {
    const Vec3 local{i & 4 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 1 ? half.z : -half.z};
    corner[i] = bt((center + rotation.rotate(local)).scaled(scale));
  }
  for (const auto& f : kFaces) mesh.addTriangle(corner[f[0]], corner[f[1]], corner[f[2]]);
}

physics::ShapeKind kindOf(const Collider& c) {
  using physics::ShapeKind;
  if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::Box;
  if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::Capsule;
  if (dynamic_cast<const CompoundCollider*>(&c)) return ShapeKind::Compound;
  if (dynamic_cast<const MeshCollider*>(&c)) return ShapeKind::Mesh;
  return ShapeKind::Other;
}

// What noticeChanges compares to decide on a rebuild. Compounds and meshes go in by their counts,
// so moving a vertex or a box in place leaves the key equal and does not rebuild the shape.
physics::ShapeKey keyOf(const Collider& c, physics::ShapeKind kind) {
  using physics::ShapeKind;
  physics::ShapeKey k;
  k.scale = c.gameObject().transform().lossyScale();
  k.center = c.center;
  switch (kind) {
    case ShapeKind::Box: {
      const Vec3 size = static_cast<const BoxCollider&>(c).size;
      k.a = size.x, k.b = size.y, k.c = size.z;
      break;
    }
    case ShapeKind::Sphere: k.a = static_cast<const SphereCollider&>(c).radius; break;
    case ShapeKind::Capsule:
      k.a = static_cast<const CapsuleCollider&>(c).radius;
      k.b = static_cast<const CapsuleCollider&>(c).height;
      break;
    case ShapeKind::Compound: k.parts = static_cast<const CompoundCollider&>(c).boxes.size(); break;
    case ShapeKind::Mesh:
      k.parts = static_cast<const MeshCollider&>(c).vertices.size();
      k.indices = static_cast<const MeshCollider&>(c).triangles.size();
      break;
    case ShapeKind::Other: break;
  }
  return k;
}

GameObject* ownerObject(const btCollisionObject* o) {
  if (o->getUserIndex() == physics::kColliderOwner)
    return &static_cast<ColliderRecord*>(o->getUserPointer())->collider->gameObject();
  if (o->getUserIndex() == physics::kBodyOwner)
    return &static_cast<BodyRecord*>(o->getUserPointer())->rigidbody->gameObject();
  return nullptr;
}

// The body that an object belongs to: itself for a body, the carrier for an attached trigger, null
// for a collider standing on its own.
BodyRecord* bodyOf(const btCollisionObject* o) {
  if (o->getUserIndex() == physics::kBodyOwner) return static_cast<BodyRecord*>(o->getUserPointer());
  if (o->getUserIndex() == physics::kColliderOwner) return static_cast<ColliderRecord*>(o->getUserPointer())->body;
  return nullptr;
}

// The collider of a collision object; for a body, the child shape the contact touched.
ColliderRecord* colliderOf(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == physics::kColliderOwner) return static_cast<ColliderRecord*>(o->getUserPointer());
  if (o->getUserIndex() != physics::kBodyOwner) return nullptr;
  auto* body = static_cast<BodyRecord*>(o->getUserPointer());
  if (body->solids.empty()) return nullptr;
  // rebuild adds the child shapes in the order of `solids`, so a child index is also an index into
  // that list. Changing one order without the other would name the wrong collider.
  if (childIndex >= 0 && childIndex < static_cast<int>(body->solids.size())) return body->solids[childIndex];
  return body->solids.front();
}

}  // namespace

// The Bullet world, the records and the event state behind PhysicsWorld. It is also the filter
// that Bullet asks before it starts a broad-phase pair.
struct PhysicsWorld::Impl : btOverlapFilterCallback {
  explicit Impl(Engine& e) : engine(e) {
    // Layers all collide with each other until IgnoreLayerCollision clears a bit.
    layerMatrix.fill(layers::kAll);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getPairCache()->setOverlapFilterCallback(this);
    // Bullet then refreshes the bounds of active objects alone, so code that moves a sleeping one
    // has to wake it or update its bounds itself.
    world.setForceUpdateAllAabbs(false);
  }

  // Broad-phase pairs: group masks, the layer matrix, and never a body with its own triggers.
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    return mayMeet(static_cast<btCollisionObject*>(a->m_clientObject), static_cast<btCollisionObject*>(b->m_clientObject));
  }
  // The layer matrix, and never a body with its own colliders; the sweeps ask this too.
  bool mayMeet(const btCollisionObject* oa, const btCollisionObject* ob) const {
    BodyRecord* ba = bodyOf(oa);
    // The null test matters: two free-standing colliders both have no body, and must not count as
    // parts of the same one.
    if (ba && ba == bodyOf(ob)) return false;
    GameObject* ga = ownerObject(oa);
    GameObject* gb = ownerObject(ob);
    return !ga || !gb || layersCollide(ga->layer, gb->layer);
  }

  bool layersCollide(int a, int b) const {
    // A layer outside 0 to 31 has no row or bit in the matrix and collides with everything; the
    // test also keeps the shift below in range.
    if (a < 0 || a >= layers::kCount || b < 0 || b >= layers::kCount) return true;
    return (layerMatrix[a] & (1u << b)) != 0;
  }

  Engine& engine;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Declared after the parts it is built from, so it is destroyed before them.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::array<std::uint32_t, layers::kCount> layerMatrix{};

  std::map<std::uint64_t, std::unique_ptr<ColliderRecord>> colliders;
  std::map<std::uint64_t, std::unique_ptr<BodyRecord>> bodies;
  // Shared by colliders and bodies and counted up without reuse, so a pair key left from a removed
  // collider cannot match a newer one.
  std::uint64_t nextSerial = 1;
  bool topologyDirty = false;
  std::uint32_t refilterLayers = 0;  // layers whose row of the matrix changed since the last step
  // Trigger pairs inside each other, and whether the pair's enter has gone out.
  std::map<PairKey, bool> inside;
  // Solid pairs in contact at the last step. A contact whose pair is not in here is new and sends
  // OnCollisionEnter.
  std::set<PairKey> touching;
  struct Touch {
    Vec3 point, normalOnFirst;
  };
  // The trigger pair whose enter or stay is going out, and whether it ended meanwhile: its
  // exit then waits until every side has heard the enter.
  std::optional<PairKey> delivering;
  bool deliveringEnded = false;

  void syncTopology();
  void buildShape(ColliderRecord& rec, bool attached);
  void placeStandalone(ColliderRecord& rec);
  void detach(ColliderRecord& rec);
  void rebuild(BodyRecord& body);
  void removeBodyObject(BodyRecord& body);
  void applySettings(BodyRecord& body);
  void pickUpMovedTransforms();
  void writeTransform(BodyRecord& body, const btTransform& pose);
  void placeAttachedTriggers(BodyRecord& body);
  void keepSane(BodyRecord& body);
  void refilter(btCollisionObject& object);
  void noticeChanges(ColliderRecord& rec);
  void collectEvents();
  void sweptTriggers(BodyRecord& body, std::set<PairKey>& hits);
  void stopAtFirstWall(BodyRecord& body);
  void removeCollider(ColliderRecord& rec);
  void sendCollision(ColliderRecord& self, ColliderRecord& other, const Vec3& point, const Vec3& normal);

  // The nearest registered body on the object or up its parents. A Rigidbody without a record is
  // passed over and the search goes on upwards.
  BodyRecord* findBody(Collider& collider) const {
    for (Transform* at = &collider.gameObject().transform(); at; at = at->parent())
      if (auto* rb = at->gameObject().GetComponent<Rigidbody>(); rb && rb->record_) return rb->record_;
    return nullptr;
  }
  ColliderRecord* colliderBySerial(std::uint64_t serial) const {
    auto it = colliders.find(serial);
    return it == colliders.end() ? nullptr : it->second.get();
  }
  // An object already queued for destruction counts as deaf, though it still exists until the
  // frame ends.
  bool hearing(const GameObject& object) const {
    return !object.destroyed() && object.activeInHierarchy() && !engine.destroyPending(object);
  }
  template <class Call>
  void deliver(GameObject& to, Call&& call) {
    // Goes by index and reads the size afresh because a callback may add components and move the
    // list. The object is asked again before each component, so one that switches its object off
    // silences those after it.
    for (std::size_t i = 0; i < to.components().size(); ++i) {
      if (!hearing(to)) return;
      Component* c = to.components()[i].get();
      if (c->isActiveAndEnabled() && !c->destroyed()) call(*c);
    }
  }
  // Who hears a trigger event: both colliders' objects, and a body's object for a child
  // collider. Looked up before any callback runs: a callback may switch a collider off, which
  // frees its record (the objects themselves stay until the end of the frame).
  struct Hearer {
    GameObject* receiver;
    GameObject* other;
  };
  struct Hearers {
    // Room for the two colliders' objects and the two bodies' objects, the most that hearersOf
    // adds.
    std::array<Hearer, 4> list;
    std::size_t count = 0;
    void add(GameObject* receiver, GameObject* other) { list[count++] = {receiver, other}; }
  };
  static Hearers hearersOf(ColliderRecord& a, ColliderRecord& b) {
    GameObject& objectA = a.collider->gameObject();
    GameObject& objectB = b.collider->gameObject();
    auto ownerOf = [](ColliderRecord& self, GameObject& selfObject) -> GameObject* {
      if (!self.body) return nullptr;
      GameObject& owner = self.body->rigidbody->gameObject();
      // A body on the collider's own object is left out, or that object would hear the event
      // twice. For a wheel under a car both hear it; for a collider on the car itself the car
      // hears it once.
      return &owner != &selfObject ? &owner : nullptr;
    };
    Hearers out;
    out.add(&objectA, &objectB);
    if (GameObject* bodyA = ownerOf(a, objectA)) out.add(bodyA, &objectB);
    out.add(&objectB, &objectA);
    if (GameObject* bodyB = ownerOf(b, objectB)) out.add(bodyB, &objectA);
    return out;
  }
  void send(const Hearers& hearers, void (Component::*hook)(GameObject&)) {
    for (std::size_t i = 0; i < hearers.count; ++i) {
      const Hearer& h = hearers.list[i];
      deliver(*h.receiver, [&](Component& c) { (c.*hook)(*h.other); });
    }
  }
  void sendTrigger(ColliderRecord& a, ColliderRecord& b, void (Component::*hook)(GameObject&)) { send(hearersOf(a, b), hook); }
  // An enter or a stay of a pair still inside; should a callback end the pair, every side
  // hears this event first and the exit after it.
  void sendInside(const PairKey& key, ColliderRecord& a, ColliderRecord& b, void (Component::*hook)(GameObject&)) {
    const auto hearers = hearersOf(a, b);
    // The previous values are put back afterwards, so a delivery nested inside a callback leaves
    // the outer pair's state as it was.
    const auto outer = std::exchange(delivering, key);
    const bool outerEnded = std::exchange(deliveringEnded, false);
    send(hearers, hook);
    const bool ended = deliveringEnded;
    delivering = outer;
    deliveringEnded = outerEnded;
    // A callback may have freed both records by now, so the exit goes to the list gathered before
    // the first call.
    if (ended) send(hearers, &Component::OnTriggerExit);
  }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() {
  for (auto& [serial, rec] : impl_->colliders) {
    if (rec->object) impl_->world.removeCollisionObject(rec->object.get());
    // A component may outlive this world; with a null record a later remove returns at once.
    rec->collider->record_ = nullptr;
  }
  for (auto& [serial, body] : impl_->bodies) {
    impl_->removeBodyObject(*body);
    body->rigidbody->record_ = nullptr;
  }
}

// Swaps in a fresh Bullet world once no collider or body is registered, dropping whatever the old
// one had built up inside. Gravity and the layer matrix are carried over, and serials start again
// at 1, which is fine because no record is left to hold an old one.
void PhysicsWorld::resetIfEmpty() {
  if (!impl_->colliders.empty() || !impl_->bodies.empty()) return;
  auto fresh = std::make_unique<Impl>(impl_->engine);
  fresh->layerMatrix = impl_->layerMatrix;
  fresh->world.setGravity(impl_->world.getGravity());
  impl_ = std::move(fresh);
}

Vec3 PhysicsWorld::gravity() const { return ours(impl_->world.getGravity()); }
void PhysicsWorld::setGravity(const Vec3& g) { impl_->world.setGravity(bt(g)); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= layers::kCount || b < 0 || b >= layers::kCount) return;
  // Nothing changes, so no pairs need filtering again.
  if (impl_->layersCollide(a, b) == !ignore) return;
  // Both rows are written because layersCollide reads just the row of its first argument, and
  // Bullet may hand over a pair in either order.
  auto set = [&](int x, int y) {
    if (ignore)
      impl_->layerMatrix[x] &= ~(1u << y);
    else
      impl_->layerMatrix[x] |= 1u << y;
  };
  set(a, b);
  set(b, a);
  // Pairs already found under the old rule are filtered again at the next step.
  impl_->refilterLayers |= layers::bit(a) | layers::bit(b);
}

// Only marks the work: the next sync compares each collider's nearest body with the one it is
// attached to and moves those that differ.
void PhysicsWorld::hierarchyChanged() { impl_->topologyDirty = true; }

bool PhysicsWorld::layersCollide(int a, int b) const { return impl_->layersCollide(a, b); }

// Makes the record and leaves the shape to the next sync, so fields set between enabling and that
// sync still count, and many colliders added together cost one pass. Adding a registered collider
// does nothing.
void PhysicsWorld::add(Collider& collider) {
  if (collider.record_) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->collider = &collider;
  rec->serial = impl_->nextSerial++;
  collider.record_ = rec.get();
  impl_->colliders.emplace(rec->serial, std::move(rec));
  impl_->topologyDirty = true;
}

void PhysicsWorld::remove(Collider& collider) {
  if (!collider.record_) return;
  impl_->removeCollider(*collider.record_);
}

void PhysicsWorld::add(Rigidbody& rigidbody) {
  if (rigidbody.record_) return;
  auto rec = std::make_unique<BodyRecord>();
  rec->rigidbody = &rigidbody;
  rec->serial = impl_->nextSerial++;
  rigidbody.record_ = rec.get();
  impl_->bodies.emplace(rec->serial, std::move(rec));
  impl_->topologyDirty = true;
}

void PhysicsWorld::remove(Rigidbody& rigidbody) {
  BodyRecord* body = rigidbody.record_;
  if (!body) return;
  // Kept on the component, where rebuild reads them for a body's first build: a body switched off
  // and on again carries on at its old speed. Pushes still waiting are dropped.
  rigidbody.pendingVelocity_ = body->body ? ours(body->body->getLinearVelocity()) : Vec3{};
  rigidbody.pendingAngular_ = body->body ? ours(body->body->getAngularVelocity()) : Vec3{};
  rigidbody.pendingForce_ = rigidbody.pendingTorque_ = rigidbody.pendingImpulse_ = rigidbody.pendingTwist_ = Vec3{};
  // Walks copies because detach erases the record from these very lists. The colliders stay
  // registered; the next sync gives them to a body further up or lets them stand alone.
  for (auto* rec : std::vector(body->solids)) impl_->detach(*rec);
  for (auto* rec : std::vector(body->triggers)) impl_->detach(*rec);
  impl_->removeBodyObject(*body);
  rigidbody.record_ = nullptr;
  impl_->bodies.erase(body->serial);
  impl_->topologyDirty = true;
}

void PhysicsWorld::Impl::removeCollider(ColliderRecord& rec) {
  const std::uint64_t serial = rec.serial;
  // Exits go out now, while both objects still exist.
  std::vector<std::uint64_t> others;
  for (auto it = inside.begin(); it != inside.end();) {
    if (it->first.first == serial || it->first.second == serial) {
      // This pair's enter or stay is being delivered right now. sendInside sees the flag and sends
      // the exit once the remaining hearers have had the event.
      if (it->second && delivering == it->first)
        deliveringEnded = true;
      else if (it->second)
        others.push_back(it->first.first == serial ? it->first.second : it->first.first);
      it = inside.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(touching, [&](const PairKey& k) { return k.first == serial || k.second == serial; });
  detach(rec);
  // With this cleared, a callback below that removes the same collider again finds nothing to do.
  rec.collider->record_ = nullptr;
  // Held here so that the record outlives the exit callbacks, although a lookup by serial no
  // longer finds it.
  auto owned = std::move(colliders.at(serial));
  colliders.erase(serial);
  topologyDirty = true;
  // Looked up one by one, since an exit callback may remove a collider that is still to come in
  // the list.
  for (std::uint64_t other : others)
    if (ColliderRecord* o = colliderBySerial(other)) sendTrigger(*owned, *o, &Component::OnTriggerExit);
}

// Takes the record's Bullet objects out of the world and unhooks it from its body. The record
// itself stays registered; `built` is cleared so that the next sync gives it a new shape.
void PhysicsWorld::Impl::detach(ColliderRecord& rec) {
  if (rec.object) {
    world.removeCollisionObject(rec.object.get());
    rec.object.reset();
  }
  if (rec.rayObject) {
    world.removeCollisionObject(rec.rayObject.get());
    rec.rayObject.reset();
  }
  if (rec.body) {
    // The body's compound must not keep a shape that is about to go.
    if (rec.body->compound && rec.shape) rec.body->compound->removeChildShape(rec.shape.get());
    std::erase(rec.body->solids, &rec);
    std::erase(rec.body->triggers, &rec);
    // Mass distribution, bounds and child indices depend on the list of solids, so the body has to
    // be rebuilt.
    rec.body->dirty = true;
    rec.body = nullptr;
  }
  rec.built = false;
}

// Builds the shape about the collider's centre, with the object's scale worked in; the `center`
// offset is added when the shape is placed. `attached` means that it will move with a body, which
// rules out the triangle twin for rays.
void PhysicsWorld::Impl::buildShape(ColliderRecord& rec, bool attached) {
  rec.parts.clear();
  rec.rayShape.reset();
  rec.mesh.reset();
  Collider& c = *rec.collider;
  rec.kind = kindOf(c);
  // Sizes come from the absolute scale, so a mirrored object does not produce negative extents.
  const Vec3 s = absScale(c.gameObject().transform().lossyScale());
  const float maxScale = std::max({s.x, s.y, s.z});
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    // Bullet wants half sizes: a size of 2 under a scale of 3 gives 3.
    rec.shape = std::make_unique<btBoxShape>(bt(absScale(box->size.scaled(s)) * 0.5f));
    // Bullet's ray test against a convex box drifts by centimetres on a box hundreds of metres
    // wide, and misses it outright further out: a static box answers rays as its triangles.
    if (!attached && !c.isTrigger) {
      rec.mesh = std::make_unique<btTriangleMesh>();
      addBoxTriangles(*rec.mesh, {}, Quat::identity(), absScale(box->size) * 0.5f, s);
      rec.rayShape = std::make_unique<btBvhTriangleMeshShape>(rec.mesh.get(), true);
    }
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
    // A sphere cannot stretch, so the largest axis counts: radius 0.5 under the scale (1, 2, 1)
    // becomes 1.
    rec.shape = std::make_unique<btSphereShape>(std::fabs(sphere->radius) * maxScale);
  } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
    const float r = std::fabs(capsule->radius) * std::max(s.x, s.z);
    // Bullet's height leaves out the caps: height 2 with radius 0.5 gives a middle part of 1. A
    // capsule shorter than its two caps gets 0 and acts as a sphere.
    rec.shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, capsule->height * s.y - 2 * r));
  } else if (auto* compound = dynamic_cast<CompoundCollider*>(&c)) {
    auto shape = std::make_unique<btCompoundShape>(true, static_cast<int>(compound->boxes.size()));
    for (const auto& b : compound->boxes) {
      rec.parts.push_back(std::make_unique<btBoxShape>(bt(absScale(b.size.scaled(s)) * 0.5f)));
      // The compound just points at its children; `parts` owns them and has to live as long as the
      // shape.
      shape->addChildShape(btTransform(bt(b.rotation), bt(b.center.scaled(s))), rec.parts.back().get());
    }
    rec.shape = std::move(shape);
    if (!attached && !c.isTrigger) {
      // Rays search a static town's boxes far faster as one triangle tree.
      rec.mesh = std::make_unique<btTriangleMesh>();
      for (const auto& b : compound->boxes) addBoxTriangles(*rec.mesh, b.center, b.rotation, absScale(b.size) * 0.5f, s);
      if (rec.mesh->getNumTriangles() > 0) rec.rayShape = std::make_unique<btBvhTriangleMeshShape>(rec.mesh.get(), true);
    }
  } else if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
    rec.mesh = std::make_unique<btTriangleMesh>();
    const auto& v = mesh->vertices;
    const int n = static_cast<int>(v.size());
    // One or two indices left over at the end are ignored: seven indices make two triangles.
    for (std::size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
      const int a = mesh->triangles[i], b = mesh->triangles[i + 1], d = mesh->triangles[i + 2];
      // A triangle with an index outside the vertices is dropped, and the rest of the mesh stays.
      if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;
      rec.mesh->addTriangle(bt(v[a].scaled(s)), bt(v[b].scaled(s)), bt(v[d].scaled(s)));
    }
    // The triangle tree needs at least one triangle; a mesh without a usable one gets a shape that
    // touches nothing.
    if (rec.mesh->getNumTriangles() > 0)
      rec.shape = std::make_unique<btBvhTriangleMeshShape>(rec.mesh.get(), true);
    else
      rec.shape = std::make_unique<btEmptyShape>();
  } else {
    rec.shape = std::make_unique<btEmptyShape>();
  }
  rec.builtKey = keyOf(c, rec.kind);
}

void PhysicsWorld::Impl::placeStandalone(ColliderRecord& rec) {
  const GameObject& object = rec.collider->gameObject();
  btTransform pose = poseOf(object);
  const Vec3 s = object.transform().lossyScale();
  if (rec.body) {
    // An attached trigger follows the body's simulated pose and not its transform, which may stand
    // at an interpolated pose between two steps.
    pose = rec.body->current * rec.local;
  } else {
    pose = pose * btTransform(btQuaternion::getIdentity(), bt(rec.collider->center.scaled(s)));
    // Remembered so that pickUpMovedTransforms can tell a moved object from a still one without
    // touching Bullet.
    rec.placedPosition = object.transform().position();
    rec.placedRotation = object.transform().rotation();
  }
  rec.object->setWorldTransform(pose);
  rec.object->setInterpolationWorldTransform(pose);
  // Refreshes the bounds at once, so ray casts made before the next step already find the object
  // here.
  world.updateSingleAabb(rec.object.get());
  if (rec.rayObject) {
    rec.rayObject->setWorldTransform(pose);
    world.updateSingleAabb(rec.rayObject.get());
  }
}

void PhysicsWorld::Impl::removeBodyObject(BodyRecord& body) {
  // Order matters: the body leaves the world before it is freed, and it goes before the compound
  // it points at.
  if (body.body) world.removeRigidBody(body.body.get());
  body.body.reset();
  body.compound.reset();
}

// Brings the Bullet side in line with the registered components. Colliders come first, because
// they fill the lists of solids and triggers from which the dirty bodies are then rebuilt. Without
// the dirty flag it returns at once, so calling it before each ray cast is cheap.
void PhysicsWorld::Impl::syncTopology() {
  if (!topologyDirty) return;
  topologyDirty = false;
  for (auto& [serial, recPtr] : colliders) {
    ColliderRecord& rec = *recPtr;
    BodyRecord* want = findBody(*rec.collider);
    // A collider that is built and still under the same body is left alone.
    if (rec.built && want == rec.body) continue;
    // Has to come before buildShape, which frees the old shapes while Bullet objects and the
    // body's compound may still point at them.
    detach(rec);
    buildShape(rec, want != nullptr);
    rec.body = want;
    rec.built = true;
    Collider& c = *rec.collider;
    if (want) {
      want->dirty = true;
      (c.isTrigger ? want->triggers : want->solids).push_back(&rec);
    }
    // A solid under a body gets no object of its own: it lives as a child shape in the body's
    // compound. Triggers get one even when attached, so that they report overlaps without taking
    // part in the body's contacts.
    if (c.isTrigger || !want) {
      rec.object = std::make_unique<btCollisionObject>();
      rec.object->setCollisionShape(rec.shape.get());
      rec.object->setUserIndex(physics::kColliderOwner);
      rec.object->setUserPointer(&rec);
      rec.layer = c.gameObject().layer;
      rec.object->setFriction(c.friction);
      rec.object->setRestitution(c.bounciness);
      if (c.isTrigger) {
        rec.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                      (want ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
        rec.object->setActivationState(DISABLE_DEACTIVATION);
        // The XORs take bits out of the full mask: triggers pair with bodies, but not with other
        // triggers or static solids.
        world.addCollisionObject(rec.object.get(), kTriggerGroup, kAllGroups ^ kTriggerGroup ^ kStaticGroup);
      } else {
        rec.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(rec.object.get(), kStaticGroup, kAllGroups ^ kStaticGroup);
        if (rec.rayShape) {
          rec.rayObject = std::make_unique<btCollisionObject>();
          rec.rayObject->setCollisionShape(rec.rayShape.get());
          rec.rayObject->setUserIndex(physics::kColliderOwner);
          rec.rayObject->setUserPointer(&rec);
          // The sweeps replace Bullet's group test with their own, so the no-response flag, and
          // not the empty mask, keeps the wall sweep off this twin.
          rec.rayObject->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
          world.addCollisionObject(rec.rayObject.get(), kRayGroup, 0);
        }
      }
      // An attached trigger waits, because its offset from the body is worked out in rebuild.
      if (!want) placeStandalone(rec);
    }
  }
  for (auto& [serial, body] : bodies)
    if (body->dirty) rebuild(*body);
}

// Makes the Bullet body anew from the component and its current solids. A body that existed keeps
// its simulated pose and velocity; a first build takes the transform's pose and the velocities
// kept on the component.
void PhysicsWorld::Impl::rebuild(BodyRecord& b) {
  Rigidbody& rb = *b.rigidbody;
  const bool existed = b.body != nullptr;
  const btTransform pose = existed ? b.current : poseOf(rb.gameObject());
  const Vec3 velocity = existed ? ours(b.body->getLinearVelocity()) : rb.pendingVelocity_;
  const Vec3 angular = existed ? ours(b.body->getAngularVelocity()) : rb.pendingAngular_;
  removeBodyObject(b);
  // Attaching and detaching shuffles the lists; ordering by serial makes child indices, and the
  // choice of friction below, independent of that history.
  std::sort(b.solids.begin(), b.solids.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
  std::sort(b.triggers.begin(), b.triggers.end(), [](auto* x, auto* y) { return x->serial < y->serial; });

  b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
  // Offsets are measured between transforms and not from `pose`: the body's transform may be
  // interpolated, and its children move along with it, so the difference stays right.
  const btTransform inverse = poseOf(rb.gameObject()).inverse();
  auto localOf = [&](ColliderRecord& rec) {
    const GameObject& o = rec.collider->gameObject();
    const Vec3 s = o.transform().lossyScale();
    return inverse * poseOf(o) * btTransform(btQuaternion::getIdentity(), bt(rec.collider->center.scaled(s)));
  };
  float friction = 0.6f, restitution = 0;
  for (auto* rec : b.solids) {
    rec->local = localOf(*rec);
    b.compound->addChildShape(rec->local, rec->shape.get());
    // A Bullet body has one friction and one restitution, so the solid with the highest serial
    // decides; the defaults above serve a body without solids.
    friction = rec->collider->friction;
    restitution = rec->collider->bounciness;
  }
  for (auto* rec : b.triggers) rec->local = localOf(*rec);

  // Written as a negated comparison so that a NaN mass counts as kinematic too, like zero and
  // negative ones.
  const bool kinematic = rb.isKinematic || !(rb.mass > 0);
  const float mass = kinematic ? 0.0f : rb.mass;
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    // Without solids there is no shape to work the inertia out from, so a tenth of the mass stands
    // in: mass 10 gives 1 about each axis.
    if (b.solids.empty())
      inertia = btVector3(1, 1, 1) * mass * 0.1f;
    else
      b.compound->calculateLocalInertia(mass, inertia);
  }
  // No motion state is passed; poses are read from and written to the body directly.
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(), inertia);
  info.m_startWorldTransform = pose;
  info.m_friction = friction;
  info.m_restitution = restitution;
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserIndex(physics::kBodyOwner);
  b.body->setUserPointer(&b);
  b.layer = rb.gameObject().layer;
  b.body->setSleepingThresholds(0.05f, 0.05f);
  if (kinematic) {
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // A kinematic body has no velocity of its own to keep it awake, and asleep it would stop
    // reporting its moves.
    b.body->setActivationState(DISABLE_DEACTIVATION);
  }
  // Set before the body is added, because adding it would otherwise give it the world's gravity.
  if (!rb.useGravity) b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (kinematic)
    world.addRigidBody(b.body.get(), kKinematicGroup, kAllGroups ^ kStaticGroup ^ kKinematicGroup);
  else
    world.addRigidBody(b.body.get(), kDynamicGroup, kAllGroups);
  if (!rb.useGravity) b.body->setGravity(btVector3(0, 0, 0));

  btVector3 lo, hi;
  b.compound->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 half = (hi - lo) * 0.5f;
  // Half the thinnest side of the solids' bounds, at least 0.05. The two sweeps take their sphere
  // sizes and their shortest motion from it, so it must not reach zero.
  b.minHalfExtent = b.solids.empty() ? 0.5f : std::max(0.05f, std::min({half.x(), half.y(), half.z()}));
  b.core = b.solids.empty() ? btVector3(0, 0, 0) : (lo + hi) * 0.5f;
  if (!kinematic) {
    b.body->setLinearVelocity(bt(velocity));
    b.body->setAngularVelocity(bt(angular));
  }
  // Recorded before applySettings runs: it compares these with the component and would otherwise
  // call rebuild again without end.
  b.builtMass = mass;
  b.builtKinematic = kinematic;
  b.builtGravity = rb.useGravity;
  b.builtContinuous = rb.continuousCollision;
  // The new body has no constraints yet, so None makes applySettings put the component's
  // constraints on it again.
  b.appliedConstraints = RigidbodyConstraints::None;
  // A rebuilt body keeps its earlier poses, so interpolation runs on without a jump.
  if (!existed) {
    b.previous = b.current = b.lastGood = pose;
  }
  b.dirty = false;
  applySettings(b);
  // Pushes given before the body existed.
  if (b.body->getInvMass() > 0) {
    b.body->applyCentralForce(bt(rb.pendingForce_));
    b.body->applyTorque(bt(rb.pendingTorque_));
    b.body->applyCentralImpulse(bt(rb.pendingImpulse_));
    b.body->applyTorqueImpulse(bt(rb.pendingTwist_));
  }
  rb.pendingForce_ = rb.pendingTorque_ = rb.pendingImpulse_ = rb.pendingTwist_ = Vec3{};
}

// Called for each built body at each step. Changes that Bullet cannot take on a live body go
// through rebuild, which comes back here; the rest is set in place.
void PhysicsWorld::Impl::applySettings(BodyRecord& b) {
  Rigidbody& rb = *b.rigidbody;
  const bool kinematic = rb.isKinematic || !(rb.mass > 0);
  if (kinematic != b.builtKinematic || (!kinematic && rb.mass != b.builtMass) || rb.useGravity != b.builtGravity ||
      rb.continuousCollision != b.builtContinuous) {
    rebuild(b);
    return;
  }
  // Turns a drag rate into the share of speed Bullet takes away per second: drag 1 gives 0.5, drag
  // 3 gives 0.75, and large drags approach 1 without passing it.
  auto damping = [](float perSecond) { return std::clamp(perSecond / (1.0f + perSecond), 0.0f, 1.0f); };
  b.body->setDamping(damping(rb.drag), damping(rb.angularDrag));
  // Leaving here when nothing changed also lets the body sleep, as the lines below wake it.
  if (rb.constraints == b.appliedConstraints) return;
  const RigidbodyConstraints c = rb.constraints;
  using RC = RigidbodyConstraints;
  // A factor of 0 cancels motion along that axis, 1 leaves it free.
  b.body->setLinearFactor(btVector3(has(c, RC::FreezePositionX) ? 0 : 1, has(c, RC::FreezePositionY) ? 0 : 1,
                                    has(c, RC::FreezePositionZ) ? 0 : 1));
  b.body->setAngularFactor(btVector3(has(c, RC::FreezeRotationX) ? 0 : 1, has(c, RC::FreezeRotationY) ? 0 : 1,
                                     has(c, RC::FreezeRotationZ) ? 0 : 1));
  // The contact solver weighs bodies by their mass alone, so a frozen one must weigh "infinitely".
  if (c == RC::FreezeAll) {
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->setMassProps(0, btVector3(0, 0, 0));
    // Later steps put the body back at this pose.
    b.frozenAt = b.body->getWorldTransform();
  } else if (b.appliedConstraints == RC::FreezeAll) {
    // Leaving the full freeze: mass and inertia were zeroed, so both are worked out again as in
    // rebuild. Gravity comes after the mass because Bullet stores it as a force for the current
    // mass.
    btVector3 inertia(1, 1, 1);
    if (b.solids.empty())
      inertia *= b.builtMass * 0.1f;
    else
      b.compound->calculateLocalInertia(b.builtMass, inertia);
    b.body->setMassProps(b.builtMass, inertia);
    b.body->setGravity(b.builtGravity ? world.getGravity() : btVector3(0, 0, 0));
  }
  b.body->updateInertiaTensor();
  // A sleeping body would not react to its new freedom.
  b.body->activate(true);
  b.appliedConstraints = c;
}

void PhysicsWorld::Impl::writeTransform(BodyRecord& b, const btTransform& pose) {
  Transform& t = b.rigidbody->gameObject().transform();
  t.setPosition(ours(pose.getOrigin()));
  t.setRotation(ours(pose.getRotation()));
  // Read back rather than computed, since going through a parent may round the values. A later
  // exact comparison then tells a pose set by the game from one written here.
  b.writtenPosition = t.localPosition;
  b.writtenRotation = t.localRotation;
  b.written = true;
}

// Takes in what the game changed since the last step: settings, layers, sizes and poses. Bodies
// come first, because their attached triggers are placed from the body's pose; free-standing
// colliders follow.
void PhysicsWorld::Impl::pickUpMovedTransforms() {
  for (auto& [serial, bPtr] : bodies) {
    BodyRecord& b = *bPtr;
    if (!b.body) continue;
    // May replace the Bullet body, so `b.body` is read afresh afterwards.
    applySettings(b);
    const int layer = b.rigidbody->gameObject().layer;
    if (layer != b.layer || (refilterLayers & layers::bit(layer))) {
      b.layer = layer;
      refilter(*b.body);
    }
    for (auto* rec : b.solids) noticeChanges(*rec);
    for (auto* rec : b.triggers) noticeChanges(*rec);
    const Transform& t = b.rigidbody->gameObject().transform();
    if (b.builtKinematic) {
      // Moved by its transform; Bullet takes the velocity it pushes others with from the last
      // pose (the interpolation transform) to this one.
      const btTransform pose = poseOf(b.rigidbody->gameObject());
      b.body->setInterpolationWorldTransform(b.current);
      b.body->setWorldTransform(pose);
      b.previous = b.current = pose;
    } else if (!b.written || !(t.localPosition == b.writtenPosition) || !(t.localRotation == b.writtenRotation)) {
      // Placed from outside (a level putting the vehicle at its start): go there, keep moving.
      const btTransform pose = poseOf(b.rigidbody->gameObject());
      if (!finite(pose)) {
        Log::warning("Physics: " + b.rigidbody->gameObject().path() +
                     " was placed at a non-finite pose and is back at its last good pose");
        // The bad pose is overwritten on the transform as well, or it would be picked up again at
        // the next step.
        writeTransform(b, b.lastGood);
        continue;
      }
      b.body->setWorldTransform(pose);
      b.body->setInterpolationWorldTransform(pose);
      b.body->activate(true);
      // The earlier poses move along, so neither interpolation nor a sweep runs through the jump;
      // a frozen body stays frozen at its new place.
      b.previous = b.current = b.lastGood = b.frozenAt = pose;
      b.writtenPosition = t.localPosition;
      b.writtenRotation = t.localRotation;
      b.written = true;
    }
    // Undoes velocity given to a frozen body since the last step.
    if (b.appliedConstraints == RigidbodyConstraints::FreezeAll) {
      b.body->setWorldTransform(b.frozenAt);
      b.body->setLinearVelocity(btVector3(0, 0, 0));
      b.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    placeAttachedTriggers(b);
  }
  for (auto& [serial, recPtr] : colliders) {
    ColliderRecord& rec = *recPtr;
    if (rec.body || !rec.object) continue;
    noticeChanges(rec);
    // Its shape is out of date; the sync at the end builds and places it anew.
    if (!rec.built) continue;
    const Transform& t = rec.collider->gameObject().transform();
    // World poses are compared, so a move of a parent is noticed too.
    if (!(t.position() == rec.placedPosition) || !(t.rotation() == rec.placedRotation)) placeStandalone(rec);
  }
  // Cleared after both loops have read it; the sync then rebuilds the shapes found outdated in
  // this pass.
  refilterLayers = 0;
  syncTopology();
}

// A collider whose shape was built from other sizes is built again at this step; one whose
// object changed layer (or whose layers' matrix row changed, for a trigger) has its pairs
// filtered again.
void PhysicsWorld::Impl::noticeChanges(ColliderRecord& rec) {
  if (!(keyOf(*rec.collider, rec.kind) == rec.builtKey)) {
    rec.built = false;
    topologyDirty = true;
    return;
  }
  // Attached solids have no object; their pairs belong to the body, which is filtered by its own
  // layer.
  if (!rec.object) return;
  const int layer = rec.collider->gameObject().layer;
  // A solid needs no check of the matrix here: its pairs are with bodies, and bodies on a changed
  // layer are filtered again from their own side.
  if (layer != rec.layer || (rec.collider->isTrigger && (refilterLayers & layers::bit(layer)))) {
    rec.layer = layer;
    refilter(*rec.object);
  }
}

// Bullet filters a pair only when it begins: the object's pairs are dropped and found again
// under today's rules, and the bodies round it wake up to notice.
void PhysicsWorld::Impl::refilter(btCollisionObject& object) {
  world.refreshBroadphaseProxy(&object);
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  for (auto& [serial, b] : bodies) {
    if (!b->body) continue;
    btVector3 bodyLo, bodyHi;
    b->body->getAabb(bodyLo, bodyHi);
    if (TestAabbAgainstAabb2(lo, hi, bodyLo, bodyHi)) b->body->activate(true);
  }
}

void PhysicsWorld::Impl::placeAttachedTriggers(BodyRecord& b) {
  for (auto* rec : b.triggers)
    if (rec->object) placeStandalone(*rec);
}

// Faster than anything in the game moves; Bullet drops a body from the simulation for good
// once one step's sweep of it spans a thousand kilometres.
constexpr float kMaxSpeed = 1000.0f;

// Remembers a sound pose or goes back to the last one. The step calls it before simulating, to
// refuse absurd input, and after, to undo an absurd result.
void PhysicsWorld::Impl::keepSane(BodyRecord& b) {
  const btTransform& now = b.body->getWorldTransform();
  const btVector3& v = b.body->getLinearVelocity();
  // Comparisons with NaN are false, so a broken value falls through to the reset. The speed is
  // compared squared, which saves a root.
  if (finite(now) && finite(v) && finite(b.body->getAngularVelocity()) && v.length2() <= kMaxSpeed * kMaxSpeed &&
      b.body->getActivationState() != DISABLE_SIMULATION) {
    b.lastGood = now;
    return;
  }
  // Forced, because Bullet's plain setter does not leave the disabled state.
  b.body->forceActivationState(ACTIVE_TAG);
  b.body->setWorldTransform(b.lastGood);
  b.body->setInterpolationWorldTransform(b.lastGood);
  b.body->setLinearVelocity(btVector3(0, 0, 0));
  b.body->setAngularVelocity(btVector3(0, 0, 0));
  b.body->clearForces();
  Log::warning("Physics: " + b.rigidbody->gameObject().path() + " went non-finite and is back at its last good pose");
}

namespace {

// Every trigger a fast body's sweep crossed during the step.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const PhysicsWorld::Impl& world, const BodyRecord& self) : world(world), self(self) {}
  // Takes the place of Bullet's group test: triggers the body may meet are accepted, solids are
  // not.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() != physics::kColliderOwner) return false;
    auto* rec = static_cast<ColliderRecord*>(o->getUserPointer());
    return rec->collider->isTrigger && world.mayMeet(self.body.get(), o);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
    hits.push_back(static_cast<ColliderRecord*>(result.m_hitCollisionObject->getUserPointer()));
    return 1;  // keep going: every trigger on the way counts
  }
  const PhysicsWorld::Impl& world;
  const BodyRecord& self;
  std::vector<ColliderRecord*> hits;
};

}  // namespace

namespace {

// The first solid a fast body's core would have met on its way, facing the motion.
struct WallSweep : btCollisionWorld::ClosestConvexResultCallback {
  WallSweep(const PhysicsWorld::Impl& world, const BodyRecord& self, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), world(world), self(self), motion(to - from) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // The response test leaves out triggers and the ray twins; mayMeet leaves out the swept body
    // itself.
    return o->hasContactResponse() && world.mayMeet(self.body.get(), o);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
    // The normal points out of the surface hit, so a body heading into it has a negative dot
    // product with its motion.
    const btVector3 normal = normalInWorld ? result.m_hitNormalLocal
                                           : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                 result.m_hitNormalLocal;
    if (normal.dot(motion) >= 0) return 1;  // leaving, or sliding along
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
  }
  const PhysicsWorld::Impl& world;
  const BodyRecord& self;
  btVector3 motion;
};

}  // namespace

// Bullet sweeps only single convex bodies; vehicles are compounds, so fast bodies are swept here.
void PhysicsWorld::Impl::stopAtFirstWall(BodyRecord& b) {
  // The core sphere sits in the middle of the body's shapes, clear of the ground it rests on.
  const btVector3 from = b.previous * b.core, to = b.body->getWorldTransform() * b.core;
  const btVector3 motion = to - from;
  // A body that moved less than half its half-thickness cannot have skipped past a wall: at 0.5 a
  // step under 0.25 is left to the ordinary contacts.
  if (b.solids.empty() || motion.length() < b.minHalfExtent * 0.5f) return;
  btSphereShape core(b.minHalfExtent * 0.8f);
  WallSweep sweep(*this, b, from, to);
  world.convexSweepTest(&core, btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                        sweep);
  // A core touching something when the step began is the discrete contacts' business.
  if (!sweep.hasHit() || sweep.m_closestHitFraction >= 1 || sweep.m_closestHitFraction <= 1e-4f) return;
  btTransform stopped = b.body->getWorldTransform();
  // Stops a hundredth of the way short of the hit: a hit at 0.6 of a 5 m motion leaves the body at
  // 2.95 m. The rotation of the finished step is kept.
  stopped.setOrigin(b.previous.getOrigin() + motion * std::max(0.0f, sweep.m_closestHitFraction - 0.01f));
  b.body->setWorldTransform(stopped);
  b.body->setInterpolationWorldTransform(stopped);
  const btVector3 n = sweep.m_hitNormalWorld.normalized();
  btVector3 v = b.body->getLinearVelocity();
  const float into = v.dot(n);
  // Takes away just the part of the velocity that goes into the wall, so the body slides on along
  // it.
  if (into < 0) b.body->setLinearVelocity(v - n * into);
}

void PhysicsWorld::Impl::sweptTriggers(BodyRecord& b, std::set<PairKey>& hits) {
  if (b.solids.empty()) return;
  // The end is the pose after stopAtFirstWall, so triggers beyond the wall that stopped the body
  // are not reached.
  const btVector3 from = b.previous * b.core, to = b.current * b.core;
  // Slower bodies are found by the ordinary overlap contacts.
  if ((to - from).length() < b.minHalfExtent) return;
  btSphereShape probe(b.minHalfExtent);
  SweepCallback callback(*this, b);
  world.convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), from),
                        btTransform(btQuaternion::getIdentity(), to), callback);
  // Reported in the name of the body's first solid. A trigger crossed and left within one step
  // sends its enter now and its exit at the next step.
  for (auto* trigger : callback.hits) hits.insert(keyOf(b.solids.front()->serial, trigger->serial));
}

// Compares this step's overlaps and contacts with those of the last one and sends the differences:
// exits, then enters, stays and new touches. The lists and the stored state are finished before
// the first callback, because callbacks may remove colliders and so change `inside` and
// `touching`.
void PhysicsWorld::Impl::collectEvents() {
  std::set<PairKey> nowInside;
  std::map<PairKey, Touch> nowTouching;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    int deepest = -1;
    // Picks the deepest contact point. Solids count as touching within a centimetre, since resting
    // bodies hover slightly apart.
    for (int p = 0; p < points; ++p)
      if (m->getContactPoint(p).getDistance() < 0.01f &&
          (deepest < 0 || m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()))
        deepest = p;
    if (deepest < 0) continue;
    const btManifoldPoint& point = m->getContactPoint(deepest);
    ColliderRecord* a = colliderOf(m->getBody0(), point.m_index0);
    ColliderRecord* b = colliderOf(m->getBody1(), point.m_index1);
    if (!a || !b || a == b) continue;
    const bool trigger = a->collider->isTrigger || b->collider->isTrigger;
    if (trigger) {
      if (a->collider->isTrigger && b->collider->isTrigger) continue;
      // Triggers need a real overlap; being near is not enough.
      if (point.getDistance() > 0) continue;
      nowInside.insert(keyOf(a->serial, b->serial));
    } else {
      const PairKey key = keyOf(a->serial, b->serial);
      // Bullet's normal points from body 1 towards body 0; keep it pointing at the pair's first.
      const btVector3 normal = key.first == a->serial ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
      // Two compounds may share several manifolds; emplace keeps the first, so a pair sends one
      // touch.
      nowTouching.emplace(key, Touch{ours(point.getPositionWorldOnB()), ours(normal)});
    }
  }
  for (auto& [serial, b] : bodies)
    if (b->dynamic() && b->builtContinuous) sweptTriggers(*b, nowInside);

  std::vector<PairKey> exits, enters, stays, touches;
  // A pair that has not heard an enter gets no exit.
  for (auto& [key, entered] : inside)
    if (entered && !nowInside.count(key)) exits.push_back(key);
  for (const auto& key : nowInside) {
    // A pair overlapping earlier without its enter delivered, say because an object was not
    // hearing, is tried as an enter again.
    auto it = inside.find(key);
    (it != inside.end() && it->second ? stays : enters).push_back(key);
  }
  for (auto& [key, touch] : nowTouching)
    if (!touching.count(key)) touches.push_back(key);

  std::map<PairKey, bool> next;
  for (const auto& key : nowInside) {
    auto it = inside.find(key);
    next.emplace(key, it != inside.end() && it->second);
  }
  inside = std::move(next);
  touching.clear();
  for (auto& [key, touch] : nowTouching) touching.insert(key);

  // Callbacks may switch colliders off or destroy objects: every event looks its pair up again.
  auto both = [&](const PairKey& key) -> std::pair<ColliderRecord*, ColliderRecord*> {
    ColliderRecord* a = colliderBySerial(key.first);
    ColliderRecord* b = colliderBySerial(key.second);
    if (!a || !b || !hearing(a->collider->gameObject()) || !hearing(b->collider->gameObject())) return {nullptr, nullptr};
    return {a, b};
  };
  for (const auto& key : exits) {
    ColliderRecord* a = colliderBySerial(key.first);
    ColliderRecord* b = colliderBySerial(key.second);
    // Hearing is not asked of the pair here, so the live side still gets its exit when the other
    // is going away; deliver skips a deaf receiver.
    if (a && b) sendTrigger(*a, *b, &Component::OnTriggerExit);
  }
  for (const auto& key : enters) {
    auto [a, b] = both(key);
    auto it = inside.find(key);
    if (!a || it == inside.end()) continue;
    // Set before the callbacks, so that a collider removed inside one counts as entered and its
    // exit is sent.
    it->second = true;
    sendInside(key, *a, *b, &Component::OnTriggerEnter);
  }
  for (const auto& key : stays) {
    auto [a, b] = both(key);
    if (a && inside.count(key)) sendInside(key, *a, *b, &Component::OnTriggerStay);
  }
  for (const auto& key : touches) {
    auto [a, b] = both(key);
    // An earlier callback may have ended this contact.
    if (!a || !touching.count(key)) continue;
    const Touch& touch = nowTouching.at(key);
    sendCollision(*a, *b, touch.point, touch.normalOnFirst);
    // The first side's callback may have freed either record, so both serials are checked before
    // the pointers are used again. The second side gets the normal turned round.
    if (colliderBySerial(key.first) && colliderBySerial(key.second) && hearing(b->collider->gameObject()))
      sendCollision(*b, *a, touch.point, touch.normalOnFirst * -1.0f);
  }
}

void PhysicsWorld::Impl::sendCollision(ColliderRecord& self, ColliderRecord& other, const Vec3& point, const Vec3& normal) {
  Collision collision;
  collision.collider = other.collider;
  collision.rigidbody = other.body ? other.body->rigidbody : nullptr;
  collision.gameObject = other.body ? &other.body->rigidbody->gameObject() : &other.collider->gameObject();
  collision.point = point;
  collision.normal = normal;
  // Velocities as they stand after the step, with the contact's response already in them. A side
  // without a body counts as still.
  const Vec3 mine = self.body && self.body->body ? ours(self.body->body->getLinearVelocity()) : Vec3{};
  const Vec3 theirs = other.body && other.body->body ? ours(other.body->body->getLinearVelocity()) : Vec3{};
  collision.relativeVelocity = mine - theirs;
  // Unlike trigger events, a collision goes to the body's object alone, not also to the child
  // collider's.
  GameObject& receiver = self.body ? self.body->rigidbody->gameObject() : self.collider->gameObject();
  deliver(receiver, [&](Component& c) { c.OnCollisionEnter(collision); });
}

// Advances the world by one step of `seconds`. New components are built and outside changes taken
// in first, the simulation and its corrections follow, and callbacks run last, when transforms
// already hold the new poses.
void PhysicsWorld::step(float seconds) {
  Impl& w = *impl_;
  w.syncTopology();
  w.pickUpMovedTransforms();
  // A push too absurd to simulate is refused before Bullet sees it, one that a force built up
  // during the step is undone after it.
  for (auto& [serial, b] : w.bodies) {
    if (!b->dynamic()) continue;
    w.keepSane(*b);
    // Taken after the sanity check, so the sweeps and interpolation start from a usable pose.
    b->previous = b->body->getWorldTransform();
  }
  // Zero substeps make Bullet run a single step of exactly this length, without its own
  // accumulator.
  w.world.stepSimulation(seconds, 0);
  ++steps_;
  for (auto& [serial, b] : w.bodies) {
    if (!b->dynamic()) continue;
    w.keepSane(*b);
    if (b->builtContinuous) w.stopAtFirstWall(*b);
    if (b->appliedConstraints == RigidbodyConstraints::FreezeAll) {
      b->body->setWorldTransform(b->frozenAt);
      b->body->setLinearVelocity(btVector3(0, 0, 0));
      b->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Read after the wall stop and the freeze, so that interpolation and the trigger sweep use the
    // corrected pose.
    b->current = b->body->getWorldTransform();
    w.writeTransform(*b, b->current);
  }
  w.collectEvents();
}

// Shows dynamic bodies between the last two simulated poses: 0 is the earlier, 1 the later, and at
// 0.25 a body going from x = 0 to 4 stands at 1. Only the transform moves; writeTransform notes
// the pose, so the next step does not take it for one set by the game.
void PhysicsWorld::interpolate(float fraction) {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  for (auto& [serial, b] : impl_->bodies) {
    if (!b->dynamic()) continue;
    // A pose the game set since the last step wins; the next step picks it up.
    const Transform& t = b->rigidbody->gameObject().transform();
    if (b->written && (!(t.localPosition == b->writtenPosition) || !(t.localRotation == b->writtenRotation))) continue;
    btTransform pose;
    pose.setOrigin(b->previous.getOrigin().lerp(b->current.getOrigin(), fraction));
    pose.setRotation(b->previous.getRotation().slerp(b->current.getRotation(), fraction));
    impl_->writeTransform(*b, pose);
  }
}

}  // namespace ct

namespace ct {
namespace {

// Finds the closest hit among the objects that the layer mask, the trigger choice and the ignored
// body let through. It also keeps the child index of that hit, from which Raycast works out the
// collider.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers, const Rigidbody* ignore)
      : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers), ignore(ignore) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const GameObject* owner = ownerObject(o);
    // A layer outside 0 to 31 has no bit, so such an object is not hit under whatever mask.
    if (!owner || !(layers::bit(owner->layer) & mask)) return false;
    const BodyRecord* body = bodyOf(o);
    if (ignore && body && body->rigidbody == ignore) return false;
    if (o->getUserIndex() == physics::kColliderOwner) {
      auto* rec = static_cast<const ColliderRecord*>(o->getUserPointer());
      if (rec->collider->isTrigger && !triggers) return false;
      if (rec->rayObject && o != rec->rayObject.get()) return false;  // its triangle twin answers
    }
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    // Bullet reports a hit just when it is closer than the last, so the index left at the end
    // belongs to the closest one. For a compound body it is the child shape.
    child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
  }
  std::uint32_t mask;
  bool triggers;
  const Rigidbody* ignore;
  int child = -1;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, Triggers triggers, const Rigidbody* ignore) {
  const float length = direction.length();
  // The negated comparisons refuse NaN as well as zero and negative values. An infinite
  // maxDistance is let through and cut to a finite reach below.
  if (!(length > 0) || !(maxDistance > 0) || !std::isfinite(length) || !finite(bt(origin))) return std::nullopt;
  // Lets the ray hit colliders added since the last step. Moves of existing ones are taken in by
  // the step alone.
  impl_->syncTopology();
  const float reach = std::min(maxDistance, 1.0e6f);
  // The direction may have whatever length; it is normalised here so that distances come out in
  // world units.
  const Vec3 unit = direction * (1.0f / length);
  const btVector3 from = bt(origin), to = bt(origin + unit * reach);
  RayCallback callback(from, to, layerMask, triggers == Triggers::Collide, ignore);
  impl_->world.rayTest(from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  RaycastHit hit;
  hit.point = ours(callback.m_hitPointWorld);
  hit.normal = ours(callback.m_hitNormalWorld.normalized());
  // The fraction is along the shortened ray: 0.25 of a reach of 100 is 25.
  hit.distance = callback.m_closestHitFraction * reach;
  ColliderRecord* rec = colliderOf(callback.m_collisionObject, callback.child);
  BodyRecord* body = bodyOf(callback.m_collisionObject);
  hit.collider = rec ? rec->collider : nullptr;
  hit.rigidbody = body ? body->rigidbody : nullptr;
  hit.gameObject = rec ? &rec->collider->gameObject() : ownerObject(callback.m_collisionObject);
  return hit;
}

}  // namespace ct
