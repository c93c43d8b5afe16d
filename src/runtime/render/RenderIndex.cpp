#include "runtime/render/RenderIndex.h"

#include <memory>
#include <unordered_map>

#include "runtime/render/BlobShadow.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshRenderer.h"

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
void RenderIndex::leave(std::vector<T*> RenderIndex::*listOf, RenderIndexSlot& slot) {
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
  ++index->version_;
}

template void RenderIndex::leave(std::vector<MeshRenderer*> RenderIndex::*, RenderIndexSlot&);
template void RenderIndex::leave(std::vector<BlobShadow*> RenderIndex::*, RenderIndexSlot&);
template void RenderIndex::leave(std::vector<Light*> RenderIndex::*, RenderIndexSlot&);
template void RenderIndex::leave(std::vector<Camera*> RenderIndex::*, RenderIndexSlot&);

}  // namespace ct
