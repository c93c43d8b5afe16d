/*
 * Drives a UiPointer through presses, moves, releases and cancels over a small screen and checks
 * what the buttons, the scroll view and the slider make of them. SetUp builds the screen and hooks
 * up listeners that count clicks and record slider values in the fixture, and the tests read those
 * beside the pointer's own state. A gesture starts with press, may move, and ends with release or
 * cancel; release returns whether a button was clicked. Points are reference pixels with y growing
 * upwards.
 */
#include <gtest/gtest.h>

#include "content/UiKit.h"
#include "runtime/GameObject.h"
#include "runtime/render/UiPointer.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/LayoutGroup.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Slider.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class Pointer : public EngineFixture {
 protected:
  // Resulting places: Ok covers x 100..300 and Other 400..600, both y 150..250. The scroll view
  // covers 440..840 by 450..550, and the slider 900..1100 by 630..670. The points in the tests are
  // picked from these numbers.
  void SetUp() override {
    EngineFixture::SetUp();
    Engine& e = engine();
    GameObject& canvas = ui::canvas(e, "Canvas");
    ok = &ui::button(e, canvas, "Ok", {{0, 0}, {200, 200}, {200, 100}}, "Ok");
    other = &ui::button(e, canvas, "Other", {{0, 0}, {500, 200}, {200, 100}}, "Other");
    ok->onClick.AddListener([this] { ++okClicks; });
    other->onClick.AddListener([this] { ++otherClicks; });

    GameObject& viewport = ui::rect(e, canvas, "Viewport", {{0, 0}, {640, 500}, {400, 100}});
    // The content starts with width 0; its layout group widens it to 8 cells of 100 when the
    // engine steps. Without the step at the end of SetUp there would be nothing to scroll.
    GameObject& content = ui::rect(e, viewport, "Content", {{0, 0.5f}, {0, 0}, {0, 100}});
    content.GetComponent<RectTransform>()->pivot = {0, 0.5f};
    content.AddComponent<HorizontalLayoutGroup>().cellWidth = 100;
    for (int i = 0; i < 8; ++i) {
      Button& item = ui::button(e, content, "Item" + std::to_string(i + 1), {{0, 0.5f}, {0, 0}, {90, 90}}, "");
      item.onClick.AddListener([this] { ++itemClicks; });
    }
    scroll = &e.CreateObject("Holder").AddComponent<ScrollRect>();
    scroll->content = &content;

    slider = &ui::rect(e, canvas, "Volume", {{0, 0}, {1000, 650}, {200, 40}}).AddComponent<Slider>();
    slider->onValueChanged.push_back([this](float v) { heard.push_back(v); });
    step();  // lays the row out: 800 wide in a 400 view
  }

  // Press and release at one point with no move between them; what release returns is dropped, so
  // callers look at the counters.
  void click(Vec2 at) {
    pointer.press(engine(), at);
    pointer.release(engine(), at);
  }

  UiPointer pointer;
  Button* ok = nullptr;
  Button* other = nullptr;
  ScrollRect* scroll = nullptr;
  Slider* slider = nullptr;
  int okClicks = 0, otherClicks = 0, itemClicks = 0;
  // The values the slider reported, in order, so that a repeated or missing report shows up too.
  std::vector<float> heard;
};

// The two points differ by a few pixels but both lie on Ok, which is enough for a click. The
// counter stays at 0 until the release, and the release also clears pressed().
TEST_F(Pointer, APressAndReleaseOnAButtonClicksItOnRelease) {
  pointer.press(engine(), {210, 190});
  EXPECT_EQ(okClicks, 0);
  EXPECT_EQ(pointer.pressed(), ok);
  EXPECT_TRUE(pointer.release(engine(), {215, 195}));
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(otherClicks, 0);
  EXPECT_EQ(pointer.pressed(), nullptr);
}

// The second point lies in the gap between Ok's right edge at 300 and Other's left edge at 400.
TEST_F(Pointer, APressOutsideEveryButtonClicksNothing) {
  click({50, 50});
  click({350, 200});
  EXPECT_EQ(okClicks + otherClicks + itemClicks, 0);
}

TEST_F(Pointer, ReleasingElsewhereThanThePressClicksNothing) {
  pointer.press(engine(), {200, 200});
  pointer.move(engine(), {500, 200});
  EXPECT_EQ(pointer.pressed(), nullptr);  // no pressed look while away from it
  EXPECT_FALSE(pointer.release(engine(), {500, 200}));
  EXPECT_EQ(okClicks, 0);
  EXPECT_EQ(otherClicks, 0);
}

// Leaving the button hides its pressed look but does not forget the press, so returning to it
// restores pressed() and the release clicks once.
TEST_F(Pointer, ComingBackOverThePressedButtonBeforeReleaseStillClicks) {
  pointer.press(engine(), {200, 200});
  pointer.move(engine(), {500, 200});
  pointer.move(engine(), {205, 200});
  EXPECT_EQ(pointer.pressed(), ok);
  pointer.release(engine(), {205, 200});
  EXPECT_EQ(okClicks, 1);
}

TEST_F(Pointer, AButtonThatCannotBeClickedHearsNothing) {
  ok->interactable = false;
  EXPECT_FALSE([&] {
    pointer.press(engine(), {200, 200});
    return pointer.release(engine(), {200, 200});
  }());
  EXPECT_EQ(okClicks, 0);
}

// No button is held here: hovered() follows plain moves and goes back to null over an empty spot.
TEST_F(Pointer, HoveringMarksTheButtonUnderThePointer) {
  pointer.move(engine(), {500, 210});
  EXPECT_EQ(pointer.hovered(), other);
  pointer.move(engine(), {900, 100});
  EXPECT_EQ(pointer.hovered(), nullptr);
}

TEST_F(Pointer, DraggingAScrollViewMovesItAndCancelsTheClick) {
  // From Item3 (x 640 - 200 + 250), 200 reference pixels to the left: 200 of 400 to scroll.
  pointer.press(engine(), {690, 500});
  pointer.move(engine(), {685, 500});
  EXPECT_FALSE(pointer.dragging());  // within the threshold the press still may click
  pointer.move(engine(), {590, 500});
  EXPECT_TRUE(pointer.dragging());
  // The drag counts from the press, 690 - 490 = 200, including the first pixels spent within the
  // threshold. Over the 400 to scroll that is exactly 0.5.
  pointer.move(engine(), {490, 500});
  EXPECT_FALSE(pointer.release(engine(), {490, 500}));
  EXPECT_EQ(itemClicks, 0);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 0.5f);
}

// The first drag goes 510 to the right from position 0, where there is nothing further to show.
// The second goes 700 and then 800 to the left, well past the 400 there are, and ends at 1.
TEST_F(Pointer, ADragNeverScrollsPastEitherEnd) {
  pointer.press(engine(), {690, 500});
  pointer.move(engine(), {1200, 500});
  pointer.release(engine(), {1200, 500});
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 0.0f);
  pointer.press(engine(), {800, 500});
  pointer.move(engine(), {100, 500});
  pointer.move(engine(), {0, 500});
  pointer.release(engine(), {0, 500});
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 1.0f);
}

TEST_F(Pointer, ADisabledScrollViewStaysWhereItIs) {
  scroll->setEnabled(false);
  pointer.press(engine(), {690, 500});
  pointer.move(engine(), {490, 500});
  pointer.release(engine(), {490, 500});
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 0.0f);

  // Switched off in the middle of a drag: the rest of the drag moves nothing.
  scroll->setEnabled(true);
  pointer.press(engine(), {690, 500});
  pointer.move(engine(), {590, 500});
  // The drag has covered 100 by now. The exact position does not matter here, just that it has
  // left 0, so that both a further slide and a jump back would be noticed.
  const float reached = scroll->horizontalNormalizedPosition;
  EXPECT_GT(reached, 0.0f);
  scroll->setEnabled(false);
  pointer.move(engine(), {490, 500});
  pointer.release(engine(), {490, 500});
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, reached);
}

TEST_F(Pointer, AShortWobbleOnAScrollItemStillClicksIt) {
  pointer.press(engine(), {690, 500});
  // 4 across and 3 up is 5 pixels in a straight line, still a click and no scrolling.
  pointer.move(engine(), {694, 503});
  pointer.release(engine(), {694, 503});
  EXPECT_EQ(itemClicks, 1);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 0.0f);
}

// The slider starts at 900 and is 200 wide: 950 gives 50 / 200 = 0.25 and 1050 gives 0.75. 1500
// lies past its end and is held at 1. The release at that same point changes nothing and so adds
// no fourth report.
TEST_F(Pointer, APressOnASliderSetsItsValueAndADragFollows) {
  pointer.press(engine(), {950, 650});  // a quarter along
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  pointer.move(engine(), {1050, 650});
  pointer.move(engine(), {1500, 650});
  pointer.release(engine(), {1500, 650});
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 1.0f}));
}

TEST_F(Pointer, ASliderThatCannotBeChangedKeepsItsValue) {
  slider->interactable = false;
  // On a slider that can be changed this point would give 0.75.
  click({1050, 650});
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  EXPECT_TRUE(heard.empty());
}

// The pointer still holds the press when the button's object is destroyed, and the release comes
// after a step, at the spot where the button was. After the Destroy the test reads its own counter
// and no longer uses ok.
TEST_F(Pointer, AButtonDestroyedWhileHeldIsNotClicked) {
  pointer.press(engine(), {200, 200});
  engine().Destroy(ok->gameObject());
  step();
  EXPECT_FALSE(pointer.release(engine(), {200, 200}));
  EXPECT_EQ(okClicks, 0);
}

// After cancel the press is gone, so a later release over the same button finds nothing to click.
TEST_F(Pointer, CancelLetsGoWithoutAClick) {
  pointer.press(engine(), {200, 200});
  pointer.cancel();
  EXPECT_FALSE(pointer.held());
  EXPECT_FALSE(pointer.release(engine(), {200, 200}));
  EXPECT_EQ(okClicks, 0);
}

}  // namespace
}  // namespace ct::test
