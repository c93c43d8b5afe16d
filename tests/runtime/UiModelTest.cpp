/*
 * Drives buttons, a slider and rects by direct calls and checks who gets told and where things
 * land on screen. Listeners write words into one shared list, so the order and number of calls can
 * be compared in a single check. Bound listeners are given a target component, while added ones
 * are plain callbacks that can be removed by id.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Slider.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

struct Panel : Behaviour<Panel> {
  std::vector<std::string>* heard = nullptr;
};

// The cast is unchecked, so the bound target has to be a Panel whose list pointer was set before
// the first click.
void hear(Component& target) { static_cast<Panel&>(target).heard->push_back("bound"); }

class UiModel : public EngineFixture {
 protected:
  std::vector<std::string> heard;
};

TEST_F(UiModel, ButtonCallsBoundListenersThenAddedOnesOnlyWhenClickable) {
  auto& object = engine().CreateObject("Play");
  auto& button = object.AddComponent<Button>();
  auto& panel = engine().CreateObject("Panel").AddComponent<Panel>();
  panel.heard = &heard;
  button.onClick.AddPersistent(panel, hear);
  const int first = button.onClick.AddListener([this] { heard.push_back("first"); });
  button.onClick.AddListener([this] { heard.push_back("second"); });

  struct Case {
    const char* what;
    std::function<void(bool)> setClickable;
  };
  const std::vector<Case> cases{
      {"interactable", [&](bool on) { button.interactable = on; }},
      {"component enabled", [&](bool on) { button.setEnabled(on); }},
      {"object active", [&](bool on) { object.SetActive(on); }},
  };
  // Each turn blocks the button in one way and then restores it, so the next turn starts from a
  // clickable button. A blocked click returns false and reaches no listener.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    c.setClickable(false);
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(heard, std::vector<std::string>{});
    c.setClickable(true);
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(heard, (std::vector<std::string>{"bound", "first", "second"}));
  }

  heard.clear();
  button.onClick.RemoveListener(first);
  button.Click();
  EXPECT_EQ(heard, (std::vector<std::string>{"bound", "second"}));
  heard.clear();
  button.onClick.RemoveAllListeners();
  button.Click();
  EXPECT_EQ(heard, std::vector<std::string>{"bound"});
  EXPECT_EQ(button.onClick.persistentCount(), 1u);
}

TEST_F(UiModel, ABoundListenerWhoseTargetIsGoneIsSkippedAndAListenerMayDestroyItsButton) {
  auto& object = engine().CreateObject("Close");
  auto& button = object.AddComponent<Button>();
  auto& gone = engine().CreateObject("Gone").AddComponent<Panel>();
  gone.heard = &heard;
  auto& kept = engine().CreateObject("Kept").AddComponent<Panel>();
  kept.heard = &heard;
  button.onClick.AddPersistent(gone, hear);
  button.onClick.AddPersistent(kept, hear);
  button.onClick.AddListener([&] {
    heard.push_back("closing");
    engine().DestroyImmediate(object);
  });
  button.onClick.AddListener([this] { heard.push_back("after close"); });
  // The target goes but its binding stays on the button; the step lets the destruction take effect
  // before the click.
  engine().Destroy(gone.gameObject());
  step();

  EXPECT_TRUE(button.Click());
  // The single "bound" comes from the kept panel. "After close" is still heard although the
  // listener before it destroyed the button's object, so a click has to get through its list even
  // when that happens partway.
  EXPECT_EQ(heard, (std::vector<std::string>{"bound", "closing", "after close"}));
  step();
  EXPECT_EQ(engine().Find("Close"), nullptr);
}

TEST_F(UiModel, SliderClampsAndTellsOnlyRealChanges) {
  auto& slider = engine().CreateObject("Volume").AddComponent<Slider>();
  slider.minValue = 0;
  slider.maxValue = 10;
  std::vector<float> told;
  slider.onValueChanged.push_back([&](float v) { told.push_back(v); });
  slider.setValue(4);
  slider.setValue(4);
  slider.setValue(25);
  slider.setValue(-3);
  slider.setValueWithoutNotify(5);
  // The second 4 is no change, 25 is held to 10 and -3 to 0, and the silent write of 5 is missing
  // from the list though the value took it.
  EXPECT_EQ(told, (std::vector<float>{4, 10, 0}));
  EXPECT_EQ(slider.value(), 5.0f);
  EXPECT_EQ(slider.normalizedValue(), 0.5f);

  // A range set the other way round still holds the value between its ends.
  slider.minValue = 10;
  slider.maxValue = 0;
  slider.setValue(25);
  EXPECT_EQ(slider.value(), 10.0f);
  // The fraction runs from minValue to maxValue even when they are reversed: 10 is the start, and
  // 2 gives (2 - 10) / (0 - 10) = 0.8.
  EXPECT_EQ(slider.normalizedValue(), 0.0f);
  slider.setValue(2);
  EXPECT_EQ(slider.value(), 2.0f);
  EXPECT_EQ(slider.normalizedValue(), 0.8f);
}

TEST_F(UiModel, RectPlacementResolvesAnchorsThroughTheNearestParentRect) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    RectTransform::Rect onScreen;  // inside the 200x100 panel centred at 540,310
  };
  const std::vector<Case> cases{
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 10}, {630, 355, 20, 10}},
      {"top right corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 10}, {720, 400, 20, 10}},
      {"bottom left, moved", {0, 0}, {0, 0}, {0, 0}, {15, 25}, {50, 40}, {555, 335, 50, 40}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {540, 310, 200, 100}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {550, 315, 180, 90}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {540, 315, 200, 30}},
  };
  auto& canvas = engine().CreateObject("Canvas");
  auto& panel = engine().CreateObject("Panel", &canvas).AddComponent<RectTransform>();
  panel.sizeDelta = {200, 100};
  EXPECT_EQ(panel.screenRect().x, 540.0f);
  EXPECT_EQ(panel.screenRect().y, 310.0f);
  // An object without a rect in between is looked through.
  auto& holder = engine().CreateObject("Holder", &panel.gameObject());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& rect = engine().CreateObject(c.what, &holder).AddComponent<RectTransform>();
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.anchoredPosition;
    rect.sizeDelta = c.sizeDelta;
    // For "stretched with margins" the size is the anchor span plus sizeDelta, 200 - 20 = 180 by
    // 100 - 10 = 90. The pivot sits at the panel's centre, 640, 360, and half the size back from
    // there is 550, 315.
    const auto r = rect.screenRect();
    EXPECT_FLOAT_EQ(r.x, c.onScreen.x);
    EXPECT_FLOAT_EQ(r.y, c.onScreen.y);
    EXPECT_FLOAT_EQ(r.width, c.onScreen.width);
    EXPECT_FLOAT_EQ(r.height, c.onScreen.height);
    // A point on the right edge counts as inside, while half a unit left of the rect is out.
    EXPECT_TRUE(r.contains({r.x + r.width, r.y}));
    EXPECT_FALSE(r.contains({r.x - 0.5f, r.y}));
  }
}

TEST_F(UiModel, AListenersOwnStateCarriesFromClickToClickWhileTheListChangesDuringAClick) {
  auto& button = engine().CreateObject("Horn").AddComponent<Button>();
  auto& panel = engine().CreateObject("Panel").AddComponent<Panel>();
  panel.heard = &heard;
  // The count lives inside the callable, so the button has to run its stored one each time;
  // running a fresh copy would report "bound 1" on each click.
  button.onClick.AddPersistent(panel, [n = 0](Component& target) mutable {
    static_cast<Panel&>(target).heard->push_back("bound " + std::to_string(++n));
  });
  int self = 0;
  // The id is known only after the call returns, so the listener captures `self` by reference and
  // reads it at click time. On the second click it removes itself and adds "late", which is first
  // heard on the third.
  self = button.onClick.AddListener([&, n = 0]() mutable {
    heard.push_back("added " + std::to_string(++n));
    if (n == 2) {
      button.onClick.RemoveListener(self);  // removes itself while it runs
      button.onClick.AddListener([this] { heard.push_back("late"); });
    }
  });
  for (int i = 0; i < 3; ++i) button.Click();
  EXPECT_EQ(heard, (std::vector<std::string>{"bound 1", "added 1", "bound 2", "added 2", "bound 3", "late"}));
}

}  // namespace
}  // namespace ct::test
