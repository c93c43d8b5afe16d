/*
 * Drives small effects from a transform cached in Awake, which must run before the first Update
 * that moves or turns the object.
 */
#include "game/common/SOmobileFX.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/animation/Animation.h"
#include "runtime/render/MeshRenderer.h"

namespace ct {

template <class Derived>
void SOmobileFX_Abstract<Derived>::Awake() {
  singleTransform = &this->transform();
  singleRenderer = this->gameObject().template GetComponent<MeshRenderer>();
}

// The template's body is defined here, so each effect is instantiated here for other files to link
// against it.
template class SOmobileFX_Abstract<SOmobileFX_MoveBy>;
template class SOmobileFX_Abstract<SOmobileFX_Rotate>;
template class SOmobileFX_Abstract<SOMobileFXFlyOutGUI>;

void SOmobileFX_MoveBy::Update() {
  Transform& t = *singleTransform;
  t.setPosition(t.position() + t.rotation().rotate(moveby * engine().time().deltaTime));
}

void SOmobileFX_Rotate::Update() {
  Transform& t = *singleTransform;
  const Vec3 step = rotation * engine().time().deltaTime;
  // Multiplying on the right turns about the object's own axes; the reverse order would use the
  // parent's.
  t.localRotation = t.localRotation * Quat::euler(step.x, step.y, step.z);
}

void SOMobileFXFlyOutGUI::FlyOutEnded() {
  if (GameObject* animated = animatedObject.get())
    if (auto* animation = animated->GetComponent<Animation>()) animation->Play();
  Invoke(2.0f, [this] { engine().Destroy(gameObject()); });
}

void SOMobileFXFlyOutGUI::Remap(const CloneMap& map) { animatedObject = map.map(animatedObject.get()); }

}  // namespace ct
