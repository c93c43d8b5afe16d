#pragma once
#include <vector>

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/Weak.h"

namespace ct {

class GameObject;
class RectTransform;

// A north-up map of the town in a corner of the screen. It moves the player's dot to the
// vehicle being ridden and marks the current target, the first of `targets` active in the
// scene, with a copy of `markerTemplate` named after it plus "(Clone)"; when that target
// goes (hidden or destroyed) the marker goes with it and the next target gets a new one.
class MiniMap : public Behaviour<MiniMap> {
 public:
  std::vector<GameObject*> players;  // the first one active is drawn
  std::vector<Weak<GameObject>> targets;
  GameObject* markerTemplate = nullptr;
  RectTransform* playerDot = nullptr;
  // The ground the map shows: its middle and half its width, in metres.
  Vec2 worldCentre;
  float worldHalfExtent = 150;

  void LateUpdate() override;
  void Remap(const CloneMap& map) override;

  // Where a world point lies on the map, in reference pixels from the map's middle.
  Vec2 toMap(const Vec3& world) const;
  GameObject* marker() const { return marker_.get(); }
  GameObject* markedTarget() const { return markedTarget_.get(); }

 private:
  Weak<GameObject> marker_;
  Weak<GameObject> markedTarget_;
};

}  // namespace ct
