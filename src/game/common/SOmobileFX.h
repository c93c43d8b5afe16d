#pragma once
#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/Weak.h"
#include "runtime/animation/AnimationEvents.h"

namespace ct {

class MeshRenderer;

// Base of the small decorative effects: its own placement and renderer (possibly none),
// filled when it is created.
template <class Derived>
class SOmobileFX_Abstract : public Behaviour<Derived> {
 public:
  Transform* singleTransform = nullptr;
  MeshRenderer* singleRenderer = nullptr;

  void Awake() override;
};

// Moves its object by `moveby` scene units per second along its own axes.
class SOmobileFX_MoveBy : public SOmobileFX_Abstract<SOmobileFX_MoveBy> {
 public:
  Vec3 moveby;
  void Update() override;
};

// Turns its object by `rotation` (Euler degrees per second) about its own axes.
class SOmobileFX_Rotate : public SOmobileFX_Abstract<SOmobileFX_Rotate> {
 public:
  Vec3 rotation;
  void Update() override;
};

// At the end of its fly-out (an animation event) it starts the animation of `animatedObject`
// and removes its own object 2 seconds later.
class SOMobileFXFlyOutGUI : public SOmobileFX_Abstract<SOMobileFXFlyOutGUI>, public AnimationEventReceiver {
 public:
  Weak<GameObject> animatedObject;

  void FlyOutEnded();
  bool OnAnimationEvent(std::string_view operation) override {
    return callOperation(*this, operation, {{"FlyOutEnded", &SOMobileFXFlyOutGUI::FlyOutEnded}});
  }
  void Remap(const CloneMap& map) override;
};

}  // namespace ct
