/*
 * Feeds what the UI and the 3D view show into a running hash, so that two frames can be compared
 * by one number. The order of the calls is part of the result, and a drawn property that is not
 * added here cannot make the signature differ.
 */
#include "app/desktop/FrameSignature.h"

#include "app/desktop/UiRenderer.h"
#include "runtime/GameObject.h"
#include "runtime/render/BlobShadow.h"
#include "runtime/render/Camera.h"
#include "runtime/render/GroundShadows.h"
#include "runtime/render/Light.h"
#include "runtime/render/MergedShapes.h"
#include "runtime/render/RenderIndex.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiMaterial.h"

namespace ct::desktop {

void addUi(FrameSignature& s, const std::vector<UiElement>& elements, const PointerLooks& looks) {
  // The count goes in first, so elements that are skipped below still change the signature when
  // they come or go.
  s.add(elements.size());
  for (const UiElement& e : elements) {
    if (!e.image && !e.text && !e.slider) continue;
    s.add(e.object);
    s.add(e.rect);
    s.add(e.clip);
    if (const Image* image = e.image) {
      // Sprites, pictures and materials are hashed by address: swapping one is noticed, editing a
      // picture's pixels in place is not.
      s.add(image->sprite.get());
      s.add(image->sprite ? image->sprite->picture.get() : nullptr);
      s.add(image->color);
      s.add(image->type);
      s.add(image->fillMethod);
      s.add(image->fillAmount);
      s.add(image->material.get());
      if (image->material) {
        // Material values are hashed by content, since a shader's number, such as the colour
        // wheel's "_Hue", can change while the material's address stays the same.
        s.add(std::string_view(image->material->shader));
        for (const auto& [name, value] : image->material->floats) {
          s.add(std::string_view(name));
          s.add(value);
        }
      }
    }
    // The resulting tint is hashed rather than the pointer's state, so a hover that leaves the
    // colour alone causes no difference.
    if (e.button) s.add(buttonTint(*e.button, looks));
    if (const Slider* slider = e.slider) {
      s.add(slider->normalizedValue());
      s.add(slider->interactable);
    }
    if (const Text* text = e.text) {
      s.add(std::string_view(text->text));
      s.add(text->fontSize);
      s.add(text->color);
      s.add(text->alignment);
      s.add(text->bold);
    }
  }
}

void addSceneLooks(FrameSignature& s, const Engine& engine) {
  const Camera* camera = Camera::main(engine);
  s.add(camera);
  // Without a camera the null pointer is the whole contribution, and scene changes go unnoticed
  // until there is one.
  if (!camera) return;
  s.add(camera->transform().localToWorldMatrix());
  s.add(camera->fieldOfView);
  s.add(camera->nearClipPlane);
  s.add(camera->farClipPlane);
  s.add(camera->backgroundColor);
  s.add(camera->horizonColor);
  s.add(camera->fogStart);
  s.add(camera->fogEnd);
  s.add(camera->drawGround);
  s.add(camera->groundColor);
  if (const Light* sun = Light::sun(engine)) {
    s.add(sun->transform().rotation());
    s.add(sun->color);
    s.add(sun->intensity);
    s.add(sun->ambient);
  }
  for (const BlobShadow* blob : RenderIndex::of(engine).shadows()) {
    if (!blob->isActiveAndEnabled()) continue;
    s.add(blob->transform().position());
    s.add(blob->radius);
    s.add(blob->opacity);
    s.add(blob->groundHeight);
    s.add(blob->fadeHeight);
  }
  for (const MergedShapes* group : RenderIndex::of(engine).merged()) {
    if (!group->isActiveAndEnabled()) continue;
    // The revision number stands in for the merged geometry, which would be costly to hash every
    // frame.
    s.add(group->revision());
    s.add(group->transform().localToWorldMatrix());
  }
  // Their patches are set once, when the scene is built.
  for (const GroundShadows* still : RenderIndex::of(engine).groundShadows())
    if (still->isActiveAndEnabled()) s.add(static_cast<int>(still->patches.size()));
}

}  // namespace ct::desktop
