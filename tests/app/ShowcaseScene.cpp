/*
 * Fills an engine with a fixed 3D scene and a canvas of widgets over it, then hands back pointers
 * to the pieces that a caller may want to drive or inspect. The objects are created inside one
 * batch, and a single frame is stepped after that batch has closed. Positions and colours shared
 * with callers come from the constants in Showcase, so a change there moves both the widget and
 * what is expected of it.
 */
#include "ShowcaseScene.h"

#include "content/UiKit.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutGroup.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"

namespace ct::test {

// The pointers in the result own nothing: they refer to objects held by the engine and are good
// only while those objects live.
Showcase buildShowcase(Engine& engine) {
  Showcase s;
  {
    Engine::Batch batch(engine);
    GameObject& cameraObject = engine.CreateObject("Main Camera");
    // Pitched 12 degrees down from height 3.2, the line of sight passes about 1.3 high at z = 0,
    // where the four shapes stand.
    cameraObject.transform().localPosition = {0, 3.2f, -9};
    cameraObject.transform().localRotation = Quat::euler(12, 0, 0);
    cameraObject.AddComponent<Camera>();
    GameObject& sun = engine.CreateObject("Sun");
    sun.transform().localRotation = Quat::euler(50, -30, 0);
    sun.AddComponent<Light>();

    // The shapes stand 2.4 apart, from x = -3.6 to 3.6. The sphere is scaled to 1.2 and so placed
    // at 0.6, half its height, to rest on y = 0.
    auto& box = CreatePrimitive(engine, PrimitiveShape::Box, "Box", nullptr, {0.85f, 0.2f, 0.2f, 1});
    box.transform().localPosition = {-3.6f, 0.5f, 0};
    box.transform().localRotation = Quat::euler(0, 30, 0);
    auto& sphere = CreatePrimitive(engine, PrimitiveShape::Sphere, "Sphere", nullptr, {0.2f, 0.35f, 0.9f, 1});
    sphere.transform().localPosition = {-1.2f, 0.6f, 0};
    sphere.transform().localScale = {1.2f, 1.2f, 1.2f};
    auto& cylinder = CreatePrimitive(engine, PrimitiveShape::Cylinder, "Cylinder", nullptr, {0.2f, 0.75f, 0.3f, 1});
    cylinder.transform().localPosition = {1.2f, 1, 0};
    auto& capsule = CreatePrimitive(engine, PrimitiveShape::Capsule, "Capsule", nullptr, {0.95f, 0.8f, 0.2f, 1});
    capsule.transform().localPosition = {3.6f, 1, 0};

    GameObject& canvas = ui::canvas(engine, "Canvas");
    // Widgets are placed by their centre but the bar is given by its corner: 140 + 400 / 2 and 620
    // + 30 / 2 give (340, 635).
    const Vec2 barCentre{Showcase::kBarOrigin.x + Showcase::kBarWidth / 2, Showcase::kBarOrigin.y + Showcase::kBarHeight / 2};
    ui::image(engine, canvas, "BarBack", {{0, 0}, barCentre, {Showcase::kBarWidth, Showcase::kBarHeight}}, Showcase::kBarBack);
    s.bar = &ui::image(engine, canvas, "Bar", {{0, 0}, barCentre, {Showcase::kBarWidth, Showcase::kBarHeight}},
                       Showcase::kBarColor);
    s.bar->type = Image::Type::Filled;
    s.bar->fillAmount = Showcase::kBarFill;
    Image& radial = ui::image(engine, canvas, "Radial", {{0, 0}, Showcase::kRadialCentre, {60, 60}}, {0.3f, 0.8f, 0.4f, 1});
    radial.type = Image::Type::Filled;
    radial.fillMethod = Image::FillMethod::Radial360;
    radial.fillAmount = 0.75f;
    Text& title = ui::text(engine, canvas, "Title", {{1, 1}, {-250, -60}, {440, 70}}, "Courier Town", 44, {1, 1, 1, 1});
    title.bold = true;

    // The strip covers heights 50 to 190, so the 80 high buttons centred at 120 lie wholly within
    // it.
    ui::image(engine, canvas, "Footer", {{0.5f, 0}, {0, 120}, {1280, 140}}, Showcase::kFooter);
    s.play = &ui::button(engine, canvas, "Play", {{0, 0}, Showcase::kPlay, {240, 80}}, "Play");
    GameObject& lockedObject = ui::image(engine, canvas, "Locked", {{0, 0}, Showcase::kLocked, {240, 80}},
                                         Showcase::kLockedColor).gameObject();
    // Added to a plain image rather than made by ui::button, so the label has to be added as a
    // child too.
    s.locked = &lockedObject.AddComponent<Button>();
    s.locked->interactable = false;
    ui::text(engine, lockedObject, "Text", {{0.5f, 0.5f}, {0, 0}, {240, 80}}, "Locked", 26, {1, 1, 1, 1});
    s.hidden = &ui::image(engine, canvas, "Hidden", {{0, 0}, Showcase::kHidden, {240, 80}}, Showcase::kHiddenColor).gameObject();
    s.hidden->SetActive(false);
    ui::image(engine, canvas, "Star", {{0, 0}, {1060, 120}, {64, 64}}, {1.0f, 0.84f, 0.0f, 1}, "star");
    ui::image(engine, canvas, "Lock", {{0, 0}, {1140, 120}, {56, 64}}, {0.8f, 0.8f, 0.85f, 1}, "lock");
    ui::image(engine, canvas, "Marker", {{0, 0}, {1220, 120}, {52, 52}}, {0.9f, 0.2f, 0.25f, 1}, "marker");

    GameObject& sliderObject = ui::rect(engine, canvas, "Slider", {{0, 0}, {1060, 640}, {300, 40}});
    s.slider = &sliderObject.AddComponent<Slider>();
    s.slider->setValueWithoutNotify(0.3f);

    GameObject& viewport = ui::image(engine, canvas, "Viewport", {{0, 0}, Showcase::kViewport, {600, 90}},
                                     {0.1f, 0.2f, 0.3f, 0.6f}).gameObject();
    s.content = &ui::rect(engine, viewport, "Content", {{0, 0.5f}, {0, 0}, {0, 90}});
    // Anchor and pivot both sit on the left edge, so when the width grows from 0 the row extends
    // to the right only.
    s.content->GetComponent<RectTransform>()->pivot = {0, 0.5f};
    auto& layout = s.content->AddComponent<HorizontalLayoutGroup>();
    // Eight cells of 120 come to 960, wider than the 600 of the viewport, which leaves something
    // to scroll. Buttons of 100 leave 20 between neighbours.
    layout.cellWidth = 120;
    for (int i = 1; i <= 8; ++i)
      ui::button(engine, *s.content, std::to_string(i), {{0, 0.5f}, {0, 0}, {100, 70}}, std::to_string(i),
                 {0.98f, 0.8f, 0.24f, 1});
    GameObject& scroller = engine.CreateObject("Scroller");
    s.scroll = &scroller.AddComponent<ScrollRect>();
    s.scroll->content = s.content;
    s.scroll->horizontalNormalizedPosition = 0.5f;
  }
  // Must come after the block above, whose end destroys the batch. A step of zero seconds runs a
  // frame without advancing time.
  engine.Step(0.0f);
  return s;
}

}  // namespace ct::test
