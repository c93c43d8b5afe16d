/*
 * Finds what a press reaches: a pass back over the elements for the target, a walk up its parents
 * for the control, and a pass forward for the scroll view.
 */
#include "runtime/render/UiRaycast.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"

namespace ct {
namespace {

bool catchesPointer(const UiElement& e) {
  return (e.image && e.image->raycastTarget) || (e.slider && e.slider->enabled());
}

}  // namespace

UiHit raycastUi(const std::vector<UiElement>& elements, Vec2 point) {
  UiHit hit;
  // `i-- > 0` tests before it decrements, so the unsigned index stops after 0 and an empty list is
  // skipped.
  for (std::size_t i = elements.size(); i-- > 0;)
    if (catchesPointer(elements[i]) && elements[i].visibleAt(point)) {
      hit.target = i;
      break;
    }
  if (hit.target) {
    for (Transform* at = &elements[*hit.target].object->transform(); at; at = at->parent()) {
      GameObject& object = at->gameObject();
      if (auto* button = object.GetComponent<Button>(); button && button->enabled()) {
        hit.button = button;
        break;
      }
      if (auto* slider = object.GetComponent<Slider>(); slider && slider->enabled()) {
        hit.slider = slider;
        break;
      }
    }
  }
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const UiElement& e = elements[i];
    if (!e.scroll || !e.clip.contains(point)) continue;
    // Later matches overwrite earlier ones. A target at 7 blocks a view whose subtreeEnd is 7, not
    // one ending at 8.
    if (!hit.target || *hit.target < e.subtreeEnd) hit.scroll = i;
  }
  return hit;
}

Button* buttonAt(const Engine& engine, Vec2 point) { return raycastUi(collectUi(engine), point).button; }

}  // namespace ct
