/*
 * Lists a renderer in its engine's index while it is enabled, and builds objects that carry one
 * shape.
 */
#include "runtime/render/MeshRenderer.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {

// A renderer already disabled leaves again here; its slot's index is then null and the call
// returns.
MeshRenderer::~MeshRenderer() { RenderIndex::leave(*this, slot_); }
void MeshRenderer::OnEnable() { RenderIndex::of(engine()).join(*this, slot_); }
void MeshRenderer::OnDisable() { RenderIndex::leave(*this, slot_); }

MeshRenderer& CreatePrimitive(Engine& engine, PrimitiveShape shape, std::string name, GameObject* parent, Color color) {
  GameObject& object = engine.CreateObject(std::move(name), parent);
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.shape = shape;
  renderer.material->color = color;
  return renderer;
}

}  // namespace ct
