#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ct {

class AudioSource;
class BlobShadow;
class Camera;
class Canvas;
class ScrollRect;
class Engine;
class GroundShadows;
class Light;
class MergedShapes;
class MeshRenderer;

// Where a component sits in its engine's RenderIndex. A copy (a cloned component) is in no
// index until it is enabled itself.
struct RenderIndexSlot {
  RenderIndexSlot() = default;
  RenderIndexSlot(const RenderIndexSlot&) {}
  RenderIndexSlot& operator=(const RenderIndexSlot&) { return *this; }
  class RenderIndex* index = nullptr;
  std::size_t at = 0;
};

// The parts of one engine's scene that the front end draws or sounds, kept as they are
// enabled and disabled, so that it need not walk every object and cast every component each
// frame to find them. `version` changes whenever a 3D member (a shape, shadow, light or
// camera) joins or leaves; groups of merged shapes come and go without it, so that a ghost
// shown or hidden leaves the town's merged blocks alone. Canvases are listed while enabled;
// scroll views and sound sources from their Awake to their end (one switched off still holds
// its content, or must be silenced).
class RenderIndex {
 public:
  static RenderIndex& of(const Engine& engine);

  const std::vector<MeshRenderer*>& meshes() const { return meshes_; }
  const std::vector<BlobShadow*>& shadows() const { return shadows_; }
  const std::vector<MergedShapes*>& merged() const { return merged_; }
  const std::vector<GroundShadows*>& groundShadows() const { return groundShadows_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  const std::vector<AudioSource*>& sounds() const { return sounds_; }
  const std::vector<ScrollRect*>& scrolls() const { return scrolls_; }
  std::uint64_t version() const { return version_; }

  void join(MeshRenderer& m, RenderIndexSlot& slot) { join(meshes_, &m, slot); }
  void join(BlobShadow& s, RenderIndexSlot& slot) { join(shadows_, &s, slot); }
  void join(MergedShapes& m, RenderIndexSlot& slot) { join(merged_, &m, slot, false); }
  void join(GroundShadows& s, RenderIndexSlot& slot) { join(groundShadows_, &s, slot); }
  void join(Light& l, RenderIndexSlot& slot) { join(lights_, &l, slot); }
  void join(Camera& c, RenderIndexSlot& slot) { join(cameras_, &c, slot); }
  void join(Canvas& c, RenderIndexSlot& slot) { join(canvases_, &c, slot, false); }
  void join(AudioSource& a, RenderIndexSlot& slot) { join(sounds_, &a, slot, false); }
  void join(ScrollRect& s, RenderIndexSlot& slot) { join(scrolls_, &s, slot, false); }
  static void leave(MeshRenderer&, RenderIndexSlot& slot) { leave(&RenderIndex::meshes_, slot); }
  static void leave(BlobShadow&, RenderIndexSlot& slot) { leave(&RenderIndex::shadows_, slot); }
  static void leave(MergedShapes&, RenderIndexSlot& slot) { leave(&RenderIndex::merged_, slot, false); }
  static void leave(GroundShadows&, RenderIndexSlot& slot) { leave(&RenderIndex::groundShadows_, slot); }
  static void leave(Light&, RenderIndexSlot& slot) { leave(&RenderIndex::lights_, slot); }
  static void leave(Camera&, RenderIndexSlot& slot) { leave(&RenderIndex::cameras_, slot); }
  static void leave(Canvas&, RenderIndexSlot& slot) { leave(&RenderIndex::canvases_, slot, false); }
  static void leave(AudioSource&, RenderIndexSlot& slot) { leave(&RenderIndex::sounds_, slot, false); }
  static void leave(ScrollRect&, RenderIndexSlot& slot) { leave(&RenderIndex::scrolls_, slot, false); }

 private:
  template <class T>
  void join(std::vector<T*>& list, T* member, RenderIndexSlot& slot, bool counted = true) {
    if (slot.index) return;
    slot.index = this;
    slot.at = list.size();
    list.push_back(member);
    version_ += counted;
  }
  // Swap-removes, so each leave is constant time; the slot of the moved member follows.
  template <class T>
  static void leave(std::vector<T*> RenderIndex::*listOf, RenderIndexSlot& slot, bool counted = true);

  std::vector<MeshRenderer*> meshes_;
  std::vector<BlobShadow*> shadows_;
  std::vector<MergedShapes*> merged_;
  std::vector<GroundShadows*> groundShadows_;
  std::vector<Light*> lights_;
  std::vector<Camera*> cameras_;
  std::vector<Canvas*> canvases_;
  std::vector<AudioSource*> sounds_;
  std::vector<ScrollRect*> scrolls_;
  std::uint64_t version_ = 0;
};

}  // namespace ct
