/*
 * Turns anchors, pivot and offset into a rectangle in reference pixels, measured against the
 * nearest ancestor with a RectTransform, or the whole reference screen if there is none.
 */
#include "runtime/ui/RectTransform.h"

#include "runtime/GameObject.h"

namespace ct {

RectTransform::Rect RectTransform::screenRect() const {
  Rect parentRect{0, 0, kReferenceWidth, kReferenceHeight};
  for (Transform* p = transform().parent(); p; p = p->parent()) {
    if (auto* rect = p->gameObject().GetComponent<RectTransform>()) {
      parentRect = rect->screenRect();
      // The recursive call has already resolved everything higher up.
      break;
    }
  }
  const float left = parentRect.x + parentRect.width * anchorMin.x;
  const float right = parentRect.x + parentRect.width * anchorMax.x;
  const float bottom = parentRect.y + parentRect.height * anchorMin.y;
  const float top = parentRect.y + parentRect.height * anchorMax.y;
  const float width = (right - left) + sizeDelta.x;
  const float height = (top - bottom) + sizeDelta.y;
  const float pivotX = left + (right - left) * pivot.x + anchoredPosition.x;
  const float pivotY = bottom + (top - bottom) * pivot.y + anchoredPosition.y;
  // With default anchors, pivot and size and no offset, 1280x720 gives (590, 310, 100, 100).
  return {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
}

}  // namespace ct
