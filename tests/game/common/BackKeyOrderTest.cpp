#include <gtest/gtest.h>

#include <string>

#include "game/common/BackKey.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// A note over every screen (a back key of a higher order) takes Escape alone: the screen's
// own back key leaves its window open, whichever of the two the engine updates first. With
// the note gone the screen's key works again.
class BackKeyOrder : public EngineFixture, public ::testing::WithParamInterface<bool> {
 protected:
  struct Key {
    GameObject* window = nullptr;
    int presses = 0;
  };
  void make(Key& key, const std::string& name, int order) {
    key.window = &engine().CreateObject(name);
    GameObject& close = engine().CreateObject(name + "Close");
    close.transform().SetParent(&key.window->transform());
    Button& button = close.AddComponent<Button>();
    button.onClick.AddListener([&key] {
      ++key.presses;
      key.window->SetActive(false);
    });
    auto& back = engine().CreateObject(name + "Key").AddComponent<BackKey>();
    back.order = order;
    back.add(*key.window, &button);
  }
  void escape() {
    engine().input().pressKey("escape");
    step(1);
    engine().input().beginFrame();
    engine().input().releaseKey("escape");
    step(1);
    engine().input().beginFrame();
  }
  Key note, screen;
};

TEST_P(BackKeyOrder, ANoteOverTheScreenTakesTheKeyAlone) {
  if (GetParam()) {
    make(note, "Note", 10);
    make(screen, "Screen", 0);
  } else {
    make(screen, "Screen", 0);
    make(note, "Note", 10);
  }
  step(1);
  escape();
  EXPECT_EQ(note.presses, 1);
  EXPECT_EQ(screen.presses, 0);
  EXPECT_TRUE(screen.window->activeSelf());
  escape();
  EXPECT_EQ(note.presses, 1);
  EXPECT_EQ(screen.presses, 1);
}

INSTANTIATE_TEST_SUITE_P(UpdateOrder, BackKeyOrder, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "NoteFirst" : "ScreenFirst"; });

}  // namespace
}  // namespace ct::test
