/*
 * Checks which UI element catches a pointer at a given point, and which button, slider or scroll
 * view goes with it. HitScene lays out one screen with a spot for each special case. The table of
 * points runs over it through raycastUi on a list from collectUi, and the single tests change the
 * scene first or look at other parts of the hit. The element that catches and the button that
 * answers may be different objects, which is why the two are checked apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/UiKit.h"
#include "runtime/GameObject.h"
#include "runtime/render/UiRaycast.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Slider.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// Buttons 200 x 100 around known centres, over a full-screen background.
class HitScene : public EngineFixture {
 protected:
  // The order of creation matters: later siblings lie over earlier ones, so Background comes first
  // and Banner after Locked. Shade needs no such care, as its canvas has the higher sorting order.
  void SetUp() override {
    EngineFixture::SetUp();
    Engine& e = engine();
    GameObject& canvas = ui::canvas(e, "Canvas");
    ui::image(e, canvas, "Background", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, {0.3f, 0.5f, 0.7f, 1});
    Button& play = ui::button(e, canvas, "Play", {{0, 0}, {200, 200}, {200, 100}}, "Play");
    // Covers 180..220 around Play's centre, so a hit there lands on the icon and has to find its
    // button in the parent.
    ui::image(e, play.gameObject(), "Icon", {{0.5f, 0.5f}, {0, 0}, {40, 40}}, {1, 1, 0, 1}, "star");
    ui::button(e, canvas, "Ghost", {{0, 0}, {500, 200}, {200, 100}}, "")
        .gameObject().GetComponent<Image>()->raycastTarget = false;
    ui::button(e, canvas, "Locked", {{0, 0}, {800, 200}, {200, 100}}, "").interactable = false;
    ui::text(e, canvas, "Banner", {{0, 0}, {800, 200}, {200, 100}}, "over the locked button");
    ui::button(e, canvas, "Off", {{0, 0}, {1100, 200}, {200, 100}}, "").gameObject().SetActive(false);
    ui::button(e, canvas, "Covered", {{0, 0}, {200, 500}, {200, 100}}, "");
    Button& card = ui::button(e, canvas, "Card", {{0, 0}, {550, 500}, {300, 120}}, "");
    // Inner catches the pointer with its picture, but its own button is disabled, so the search
    // goes on up to Card.
    ui::image(e, card.gameObject(), "Inner", {{0.5f, 0.5f}, {0, 0}, {100, 60}}, {1, 1, 1, 1})
        .gameObject().AddComponent<Button>().setEnabled(false);

    GameObject& viewport = ui::rect(e, canvas, "Viewport", {{0, 0}, {900, 500}, {300, 100}});
    GameObject& content = ui::rect(e, viewport, "Content", {{0, 0.5f}, {0, 0}, {600, 100}});
    content.GetComponent<RectTransform>()->pivot = {0, 0.5f};
    // The viewport shows x 750..1050. Unscrolled, Item1 covers 750..900 and Item2 900..1050, while
    // Item3 and Item4 lie beyond its right edge.
    for (int i = 0; i < 4; ++i)
      ui::button(e, content, "Item" + std::to_string(i + 1), {{0, 0.5f}, {75.0f + 150.0f * i, 0}, {150, 100}}, "");
    e.CreateObject("Holder").AddComponent<ScrollRect>().content = &content;

    GameObject& sliderObject = ui::rect(e, canvas, "Volume", {{0, 0}, {1100, 650}, {200, 40}});
    // The slider's object has no Image, so a hit on it shows that a Slider catches the pointer by
    // itself.
    sliderObject.AddComponent<Slider>();

    GameObject& popup = ui::canvas(e, "Popup", 1);
    ui::image(e, popup, "Shade", {{0, 0}, {200, 500}, {100, 100}}, {0, 0, 0, 0.5f});
  }
};

struct HitCase {
  const char* what;
  Vec2 point;
  const char* button;  // "" = none
  const char* target;  // the object that caught the pointer
  bool scroll;
};

class UiRaycast : public HitScene, public ::testing::WithParamInterface<HitCase> {};

// hit.target is an index into the very list given to raycastUi, so that list is kept to look the
// name up. buttonAt takes the engine instead of a list and must come to the same button.
TEST_P(UiRaycast, FindsTheTopmostCatchingPictureAndItsButton) {
  const HitCase& c = GetParam();
  const auto elements = collectUi(engine());
  const UiHit hit = raycastUi(elements, c.point);
  ASSERT_TRUE(hit.target.has_value()) << c.what;
  EXPECT_EQ(elements[*hit.target].object->name, c.target) << c.what;
  EXPECT_EQ(hit.button ? hit.button->name() : std::string(), c.button) << c.what;
  EXPECT_EQ(hit.scroll.has_value(), c.scroll) << c.what;
  EXPECT_EQ(buttonAt(engine(), c.point), hit.button) << c.what;
}

// Play covers 100..300 by 150..250, so (100.5, 151) is just inside and x 99 just outside. Shade
// covers x 150..250, hiding Covered at 180 but not at 280. At 1100 Item3 would be hit (1050..1200)
// if its viewport did not end at 1050, so the pointer falls through to Background, and no scroll
// view is reported there either.
INSTANTIATE_TEST_SUITE_P(
    Points, UiRaycast,
    ::testing::Values(
        HitCase{"the middle of a button", {200, 200}, "Play", "Icon", false},
        HitCase{"a button's edge counts", {100.5f, 151}, "Play", "Play", false},
        HitCase{"just outside a button", {99, 200}, "", "Background", false},
        HitCase{"a picture that lets the pointer through", {500, 200}, "", "Background", false},
        HitCase{"a button that cannot be clicked still catches", {760, 200}, "Locked", "Locked", false},
        HitCase{"a text over a button does not catch", {800, 230}, "Locked", "Locked", false},
        HitCase{"an inactive button", {1100, 200}, "", "Background", false},
        HitCase{"a higher canvas covers the button", {180, 500}, "", "Shade", false},
        HitCase{"beside the cover", {280, 500}, "Covered", "Covered", false},
        HitCase{"a disabled button hands over to the one above it", {550, 500}, "Card", "Inner", false},
        HitCase{"a visible item of a scroll view", {980, 500}, "Item2", "Item2", true},
        HitCase{"an item clipped away by its viewport", {1100, 500}, "", "Background", false},
        HitCase{"a slider catches without a picture", {1100, 650}, "", "Volume", false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(HitScene, ScrollingBringsAClippedItemUnderThePointer) {
  GameObject* content = engine().Find("Content");
  auto* scroll = engine().Find("Holder")->GetComponent<ScrollRect>();
  ASSERT_EQ(scroll->content.get(), content);
  EXPECT_EQ(buttonAt(engine(), {1000, 500})->name(), "Item2");
  scroll->horizontalNormalizedPosition = 1.0f;  // 300 to the left
  EXPECT_EQ(buttonAt(engine(), {1000, 500})->name(), "Item4");
  EXPECT_EQ(buttonAt(engine(), {1100, 500}), nullptr);
}

TEST_F(HitScene, TheSliderOfAPressIsFound) {
  // The list is a temporary and gone after this line, so the test reads the component pointers and
  // leaves the index in hit.target alone.
  const UiHit hit = raycastUi(collectUi(engine()), {1150, 650});
  ASSERT_NE(hit.slider, nullptr);
  EXPECT_EQ(hit.slider->name(), "Volume");
  EXPECT_EQ(hit.button, nullptr);
}

// With Background off, (640, 80) lies below the row of buttons, whose lower edge is at 150, and
// nothing there can catch the pointer.
TEST_F(HitScene, NothingCatchesWhereNoPictureIs) {
  engine().Find("Background")->SetActive(false);
  const UiHit hit = raycastUi(collectUi(engine()), {640, 80});
  EXPECT_FALSE(hit.target.has_value());
  EXPECT_EQ(hit.button, nullptr);
  // A drag from an empty spot of a scroll view still moves it.
  engine().Find("Item2")->SetActive(false);
  // Viewport and Content are plain rectangles without pictures, so with Item2 gone no element
  // catches here. The scroll view is found all the same, apart from the target.
  const UiHit gap = raycastUi(collectUi(engine()), {1000, 500});
  EXPECT_FALSE(gap.target.has_value());
  EXPECT_TRUE(gap.scroll.has_value());
}

}  // namespace
}  // namespace ct::test
