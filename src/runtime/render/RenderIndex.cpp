#include "runtime/render/RenderIndex.h"

#include <memory>
#include <unordered_map>

#include "runtime/Audio.h"
#include "runtime/render/BlobShadow.h"
#include "runtime/render/Camera.h"
#include "runtime/render/GroundShadows.h"
#include "runtime/render/Light.h"
#include "runtime/render/MergedShapes.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/ScrollRect.h"

namespace ct {

RenderIndex& RenderIndex::of(const Engine& engine) {
  // Members leave in their destructors, so the index of an engine that is gone is empty
  // and a later engine at the same address may take it over. Never freed: a component
  // that outlives static destruction at exit still finds its index.
  static auto* indexes = new std::unordered_map<const Engine*, std::unique_ptr<RenderIndex>>;
  auto& slot = (*indexes)[&engine];
  if (!slot) slot = std::make_unique<RenderIndex>();
  return *slot;
}

template <class T>
void RenderIndex::leave(std::vector<T*> RenderIndex::*listOf, RenderIndexSlot& slot, bool counted) {
  RenderIndex* index = slot.index;
  if (!index) return;
  auto& list = index->*listOf;
  if (slot.at + 1 != list.size()) {
    T* moved = list.back();
    list[slot.at] = moved;
    moved->indexSlot().at = slot.at;
  }
  list.pop_back();
  slot.index = nullptr;
  index->version_ += counted;
}

template void RenderIndex::leave(std::vector<MeshRenderer*> RenderIndex::*, RenderIndexSlot&, bool);
template void RenderIndex::leave(std::vector<BlobShadow*> RenderIndex::*, RenderIndexSlot&, bool);
template void RenderIndex::leave(std::vector<MergedShapes*> RenderIndex::*, RenderIndexSlot&, bool);
template void RenderIndex::leave(std::vector<GroundShadows*> RenderIndex::*, RenderIndexSlot&, bool);
template void RenderIndex::leave(std::vector<Light*> RenderIndex::*, RenderIndexSlot&, bool);
template void RenderIndex::leave(std::vector<Camera*> RenderIndex::*, RenderIndexSlot&, bool);
template void RenderIndex::leave(std::vector<Canvas*> RenderIndex::*, RenderIndexSlot&, bool);
template void RenderIndex::leave(std::vector<AudioSource*> RenderIndex::*, RenderIndexSlot&, bool);
template void RenderIndex::leave(std::vector<ScrollRect*> RenderIndex::*, RenderIndexSlot&, bool);

}  // namespace ct
