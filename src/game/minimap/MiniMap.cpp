/*
 * Places the player's dot and the target's marker after the frame's updates. A marker whose target
 * has gone is removed before a new target is sought, so the replacement can appear in the same
 * call. Marker and target are held weakly, so one destroyed elsewhere simply reads as absent.
 */
#include "game/minimap/MiniMap.h"

#include <algorithm>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/RectTransform.h"

namespace ct {

Vec2 MiniMap::toMap(const Vec3& world) const {
  auto* rect = gameObject().GetComponent<RectTransform>();
  const Vec2 size = rect ? rect->sizeDelta : Vec2{200, 200};
  // At least 1, so the divisions below never meet zero. With a half extent of 150 and a map 200
  // wide, a point 75 m east lands at 50, and one 300 m east is held at the edge, 100.
  const float half = std::max(worldHalfExtent, 1.0f);
  // North (+z) is up on the map.
  return {std::clamp((world.x - worldCentre.x) / half, -1.0f, 1.0f) * size.x / 2,
          std::clamp((world.z - worldCentre.y) / half, -1.0f, 1.0f) * size.y / 2};
}

void MiniMap::LateUpdate() {
  if (playerDot) {
    for (GameObject* p : players)
      if (p && p->activeInHierarchy()) {
        playerDot->anchoredPosition = toMap(p->transform().position());
        break;
      }
  }
  GameObject* target = markedTarget_.get();
  if (marker_ && (!target || !target->activeInHierarchy())) {
    engine().Destroy(*marker_.get());
    marker_.reset();
  }
  if (!marker_) {
    markedTarget_.reset();
    // A target already queued for destruction is passed over even if it is still active.
    for (const auto& t : targets)
      if (GameObject* o = t.get(); o && o->activeInHierarchy() && !engine().destroyPending(*o)) {
        markedTarget_ = o;
        break;
      }
    if (markedTarget_ && markerTemplate) {
      GameObject& copy = engine().Instantiate(*markerTemplate, &transform());
      copy.name = markerTemplate->name + "(Clone)";
      copy.SetActive(true);
      marker_ = &copy;
    }
  }
  if (GameObject* m = marker_.get(); m && markedTarget_)
    if (auto* rect = m->GetComponent<RectTransform>()) rect->anchoredPosition = toMap(markedTarget_->transform().position());
}

void MiniMap::Remap(const CloneMap& map) {
  map(players);
  map(markerTemplate);
  map(playerDot);
}

}  // namespace ct
