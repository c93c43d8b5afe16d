#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/Math.h"
#include "runtime/render/Matrix.h"
#include "runtime/render/MeshRenderer.h"

namespace ct {
class Engine;
class GameObject;
class RenderIndex;
struct Sprite;
}  // namespace ct

namespace ct::desktop {

struct BlockMesh;
struct BlockMeshDeleter {
  void operator()(BlockMesh* mesh) const;
};

// One shape placed in the world, with the sphere that bounds it and the radius of its round
// cross-section (by which its detail is chosen).
struct PlacedShape {
  const MeshRenderer* renderer = nullptr;
  Mat4 world;
  Vec3 centre;
  float radius = 0, roundRadius = 0;
};

// Static shapes of one square of the town, drawn merged. `dirty` when one of them moved
// or was repainted since its mesh was made.
struct StaticBlock {
  std::pair<int, int> cell;  // on x and z, in squares
  std::vector<std::size_t> members;
  bool dirty = true;
  std::unique_ptr<BlockMesh, BlockMeshDeleter> mesh;
};

// What the renderer draws, kept between frames: the shapes of the scene's RenderIndex with
// their world matrices, which are recomputed only for objects (or parents) whose placement
// changed. The placement epochs the objects are stamped with say where to look: the objects
// below one that nothing under has moved since the last update are not visited at all.
// Static shapes are sorted into blocks of the town; the rest are listed each frame.
// The whole cache is rebuilt when a shape joins or leaves, turns static or not, or any
// object on the way to one changes parent; the merged squares whose shapes are all as they
// were keep their meshes.
class SceneCache {
 public:
  static constexpr float kBlockSize = 10.0f;  // metres on x and z

  explicit SceneCache(const std::array<float, kPrimitiveShapeCount>& shapeRadii) : radii_(shapeRadii) {}

  // `eye` is where the view is seen from, for `motion`.
  void update(const Engine& engine, const Vec3& eye = {});
  // Whether the last update found anything to draw differently: a shape that joined, left,
  // moved or was repainted.
  bool changed() const { return changed_; }
  // Whether all it found was moving shapes moving a little: then `motion` is the largest
  // shift of one of them as seen from the eye, in radians (its centre's shift plus its
  // turn times its size, over its distance).
  bool onlyMoved() const { return onlyMoved_; }
  float motion() const { return motion_; }

  // Shapes not static, or see-through, this frame.
  const std::vector<PlacedShape>& moving() const { return moving_; }
  std::vector<StaticBlock>& blocks() { return blocks_; }
  const PlacedShape& member(std::size_t i) const { return members_[i].placed; }
  std::size_t rebuilds() const { return rebuilds_; }
  // Of the objects on the way to the shapes, how many the last update looked at, and how many
  // it placed again.
  std::size_t objects() const { return nodes_.size(); }
  std::size_t visited() const { return visited_; }
  std::size_t placedAgain() const { return placedAgain_; }

 private:
  // The objects on the way to the shapes, parents first and each one's objects below it right
  // after it, up to `end`.
  struct Node {
    const GameObject* object;
    int parent;
    int end;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    Mat4 world;
    std::uint64_t movedIn;  // the refresh that last recomputed `world`
    std::uint64_t checkedIn;  // the chain check that last found it in place
  };
  struct Look {
    PrimitiveShape shape;
    const Material* material;
    Color color;
    const Sprite* texture;
    Vec2 textureScale;
    bool baked;
    friend bool operator==(const Look&, const Look&) = default;
  };
  struct Member {
    MeshRenderer* renderer;
    int node;
    int block;  // -1: not baked
    Look look;
    PlacedShape placed;
  };

  static Look lookOf(const MeshRenderer& r);
  void rebuild(const Engine& engine, const RenderIndex& index);
  int nodeFor(const GameObject& object);
  void orderNodes();
  bool chainsIntact();
  void refreshNodes(const Engine& engine, bool all);
  bool movedNow(const Node& n) const { return n.movedIn == refreshes_; }  // in the last refresh
  void place(Member& m) const;

  std::array<float, kPrimitiveShapeCount> radii_;
  const RenderIndex* index_ = nullptr;
  std::uint64_t version_ = 0;
  std::uint64_t hierarchy_ = ~0ull;  // the engine's hierarchy version at the last update
  std::vector<Node> nodes_;
  // Kept from one rebuild to the next so that rebuilding allocates little.
  std::vector<std::pair<const GameObject*, int>> nodeOf_;
  std::vector<int> firstChild_, nextSibling_, newIndex_, open_;
  std::vector<Node> ordered_;
  std::vector<Member> lastMembers_;
  std::vector<StaticBlock> lastBlocks_;
  std::vector<std::pair<std::pair<int, int>, std::size_t>> lastCells_;
  std::uint64_t refreshes_ = 0, chainChecks_ = 0;
  std::uint64_t seenEpoch_ = 0;  // the placement epoch closed at the last refresh
  std::vector<Member> members_;
  std::vector<StaticBlock> blocks_;
  std::vector<PlacedShape> moving_;
  std::size_t rebuilds_ = 0, visited_ = 0, placedAgain_ = 0;
  bool changed_ = true, onlyMoved_ = false;
  float motion_ = 0;
};

}  // namespace ct::desktop
