/*
 * Checks the flat list collectUi makes of the engine's UI: which objects it holds, their drawing
 * order, and the rectangles, clips and scroll links stored with them. A test builds a small tree
 * with the ui helpers, calls collectUi, then compares names or picks elements by their index in
 * that order. The engine is not stepped between building and collecting, so the list has to come
 * right from the objects as they stand. The order runs back to front, a parent ahead of its
 * children unless a nested canvas sorts itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/UiKit.h"
#include "runtime/GameObject.h"
#include "runtime/render/UiGraph.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutGroup.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// Reduces the list to object names, so that one comparison checks both which objects are in it and
// their order.
std::vector<std::string> names(const std::vector<UiElement>& elements) {
  std::vector<std::string> out;
  for (const auto& e : elements) out.push_back(e.object->name);
  return out;
}

class UiGraph : public EngineFixture {};

// Orders -1, 0, 0 and 5 give Back, Middle, Tie, Top, although Top was made first. Middle and Tie
// share order 0 and come out in the order they were made. Within Back, PanelChild precedes Second:
// a branch is finished before the next sibling begins.
TEST_F(UiGraph, CanvasesBySortingOrderThenDepthFirstInChildOrder) {
  GameObject& top = ui::canvas(engine(), "Top", 5);
  GameObject& back = ui::canvas(engine(), "Back", -1);
  GameObject& middle = ui::canvas(engine(), "Middle", 0);
  GameObject& panel = ui::rect(engine(), back, "Panel", {});
  ui::rect(engine(), panel, "PanelChild", {});
  ui::rect(engine(), back, "Second", {});
  ui::rect(engine(), top, "Popup", {});
  ui::rect(engine(), middle, "Hud", {});
  GameObject& tie = ui::canvas(engine(), "Tie", 0);
  ui::rect(engine(), tie, "TieChild", {});
  EXPECT_EQ(names(collectUi(engine())),
            (std::vector<std::string>{"Back", "Panel", "PanelChild", "Second", "Middle", "Hud", "Tie", "TieChild", "Top",
                                      "Popup"}));
}

// A canvas inside another that overrides the sorting draws in its own order, so a window can
// sit between an overlay and the strips it holds; one that does not stays part of its parent.
TEST_F(UiGraph, ANestedCanvasThatOverridesTheSortingDrawsInItsOwnOrder) {
  GameObject& overlay = ui::canvas(engine(), "Overlay", 1000);
  GameObject& strips = ui::rect(engine(), overlay, "Strips", {});
  // Strips is a child of Overlay (1000) but sorts itself at 950, below Windows at 980. It
  // therefore leaves its parent's run, takes Strip along and is drawn ahead of both.
  auto& own = strips.AddComponent<Canvas>();
  own.overrideSorting = true;
  own.sortingOrder = 950;
  ui::rect(engine(), strips, "Strip", {});
  ui::rect(engine(), overlay, "FullScreen", {});
  GameObject& plain = ui::rect(engine(), overlay, "Plain", {});
  // Without overrideSorting the -5 has no effect and Plain keeps its place as Overlay's last
  // child. Were the number used, Plain would come out before Strips and Windows.
  plain.AddComponent<Canvas>().sortingOrder = -5;
  GameObject& windows = ui::canvas(engine(), "Windows", 980);
  ui::rect(engine(), windows, "Shade", {});
  ui::rect(engine(), ui::canvas(engine(), "Screen"), "Play", {});
  EXPECT_EQ(names(collectUi(engine())), (std::vector<std::string>{"Screen", "Play", "Strips", "Strip", "Windows", "Shade",
                                                                   "Overlay", "FullScreen", "Plain"}));
}

TEST_F(UiGraph, InactiveObjectsAndEverythingUnderThemAreLeftOut) {
  GameObject& canvas = ui::canvas(engine(), "Canvas");
  GameObject& shown = ui::rect(engine(), canvas, "Shown", {});
  GameObject& hidden = ui::rect(engine(), canvas, "Hidden", {});
  ui::rect(engine(), hidden, "UnderHidden", {});
  ui::rect(engine(), shown, "UnderShown", {});
  // UnderHidden's own active flag is not touched, so it drops out because of its parent alone. The
  // same holds below for OnOffCanvas under a switched-off canvas.
  hidden.SetActive(false);
  GameObject& offCanvas = ui::canvas(engine(), "OffCanvas");
  ui::rect(engine(), offCanvas, "OnOffCanvas", {});
  offCanvas.SetActive(false);
  EXPECT_EQ(names(collectUi(engine())), (std::vector<std::string>{"Canvas", "Shown", "UnderShown"}));
}

// Disabling a graphic clears its pointer in the element but keeps the element itself, so the list
// still has Canvas at 0, Picture at 1 and Label at 2.
TEST_F(UiGraph, DisabledGraphicsAreNotShownButTheirObjectIs) {
  GameObject& canvas = ui::canvas(engine(), "Canvas");
  Image& image = ui::image(engine(), canvas, "Picture", {}, {1, 0, 0, 1});
  Text& text = ui::text(engine(), canvas, "Label", {}, "hello");
  image.setEnabled(false);
  text.setEnabled(false);
  const auto elements = collectUi(engine());
  // Fatal on a mismatch, because the lines below index into the list.
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[1].image, nullptr);
  EXPECT_EQ(elements[2].text, nullptr);
}

// subtreeEnd is the index just past an element's last descendant, so a whole branch can be skipped
// or drawn as one range. A stands at 1 with children at 2 and 3, which gives 4; the leaf A1 at 2
// gives 3, its own index plus one; Canvas and the last element, B, both end at the list's size, 5.
TEST_F(UiGraph, SubtreeEndCoversEverythingDrawnUnderAnElement) {
  GameObject& canvas = ui::canvas(engine(), "Canvas");
  GameObject& a = ui::rect(engine(), canvas, "A", {});
  ui::rect(engine(), a, "A1", {});
  ui::rect(engine(), a, "A2", {});
  ui::rect(engine(), canvas, "B", {});
  const auto elements = collectUi(engine());
  ASSERT_EQ(names(elements), (std::vector<std::string>{"Canvas", "A", "A1", "A2", "B"}));
  EXPECT_EQ(elements[0].subtreeEnd, 5u);
  EXPECT_EQ(elements[1].subtreeEnd, 4u);
  EXPECT_EQ(elements[2].subtreeEnd, 3u);
  EXPECT_EQ(elements[4].subtreeEnd, 5u);
}

struct ScrollCase {
  float position;
  float expectedShift;  // of the content, reference pixels
};

class UiGraphScroll : public UiGraph, public ::testing::WithParamInterface<ScrollCase> {};

// A 1000-wide row in a 400-wide view: 600 to scroll; positions outside 0..1 are held there.
TEST_P(UiGraphScroll, ContentSlidesByThePositionAndIsClippedToTheViewport) {
  GameObject& canvas = ui::canvas(engine(), "Canvas");
  // Centre 300 and width 400 put the viewport at x 100..500, the source of the 100 and 400
  // expected below.
  GameObject& viewport = ui::rect(engine(), canvas, "Viewport", {{0, 0}, {300, 200}, {400, 100}});
  GameObject& content = ui::rect(engine(), viewport, "Content", {{0, 0.5f}, {0, 0}, {1000, 100}});
  // With anchor and pivot both on the left edge, the unscrolled content starts at the viewport's
  // left edge, 100. Position 0.5 then gives 100 - 0.5 * 600 = -200.
  content.GetComponent<RectTransform>()->pivot = {0, 0.5f};
  // Centred at 50 and 100 wide, the item shares its left edge with the content, so one expected x
  // serves both.
  ui::rect(engine(), content, "Item", {{0, 0.5f}, {50, 0}, {100, 100}});
  // The ScrollRect sits on an object outside the canvas; its content pointer is what ties it to
  // the row.
  GameObject& holder = engine().CreateObject("Holder");
  auto& scroll = holder.AddComponent<ScrollRect>();
  scroll.content = &content;
  scroll.horizontalNormalizedPosition = GetParam().position;

  const auto elements = collectUi(engine());
  ASSERT_EQ(names(elements), (std::vector<std::string>{"Canvas", "Viewport", "Content", "Item"}));
  const UiElement& c = elements[2];
  const UiElement& item = elements[3];
  EXPECT_EQ(c.scroll, &scroll);
  EXPECT_FLOAT_EQ(c.rect.x, 100 + GetParam().expectedShift);
  EXPECT_FLOAT_EQ(item.rect.x, 100 + GetParam().expectedShift);
  // The clip stays with the viewport while the item moves. At position 1 the item spans
  // -500..-400, wholly outside the clip, and is still listed.
  EXPECT_FLOAT_EQ(item.clip.x, 100);
  EXPECT_FLOAT_EQ(item.clip.width, 400);
  EXPECT_FLOAT_EQ(c.viewport.width, 400);
}

INSTANTIATE_TEST_SUITE_P(Positions, UiGraphScroll,
                         ::testing::Values(ScrollCase{0.0f, 0.0f}, ScrollCase{0.5f, -300.0f}, ScrollCase{1.0f, -600.0f},
                                           ScrollCase{1.4f, -600.0f}, ScrollCase{-2.0f, 0.0f}));

// The room to scroll is 300 - 400 = -100, which has to count as zero. Used as it is, position 1
// would push the content right, from 100 to 200.
TEST_F(UiGraph, ContentNarrowerThanItsViewportDoesNotMove) {
  GameObject& canvas = ui::canvas(engine(), "Canvas");
  GameObject& viewport = ui::rect(engine(), canvas, "Viewport", {{0, 0}, {300, 200}, {400, 100}});
  GameObject& content = ui::rect(engine(), viewport, "Content", {{0, 0.5f}, {0, 0}, {300, 100}});
  content.GetComponent<RectTransform>()->pivot = {0, 0.5f};
  auto& scroll = engine().CreateObject("Holder").AddComponent<ScrollRect>();
  scroll.content = &content;
  scroll.horizontalNormalizedPosition = 1.0f;
  EXPECT_FLOAT_EQ(collectUi(engine())[2].rect.x, 100);
}

// The viewport spans x -700..-300, wholly left of the screen, so nothing in it can be seen. Its
// content and item are dropped, while the viewport's own element stays in the list.
TEST_F(UiGraph, ContentOfAViewportOffScreenIsLeftOut) {
  GameObject& canvas = ui::canvas(engine(), "Canvas");
  GameObject& viewport = ui::rect(engine(), canvas, "Viewport", {{0, 0}, {-500, 200}, {400, 100}});
  GameObject& content = ui::rect(engine(), viewport, "Content", {{0, 0.5f}, {0, 0}, {1000, 100}});
  ui::rect(engine(), content, "Item", {});
  engine().CreateObject("Holder").AddComponent<ScrollRect>().content = &content;
  EXPECT_EQ(names(collectUi(engine())), (std::vector<std::string>{"Canvas", "Viewport"}));
}

}  // namespace
}  // namespace ct::test
