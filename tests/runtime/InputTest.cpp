#include <gtest/gtest.h>

#include "runtime/Input.h"

namespace ct {
namespace {

// A key tapped between two frames (down and up before the frame runs) still counts as held
// in that frame, so code that asks "is it held" sees a quick tap as the window delivers it.
TEST(Input, KeyTappedWithinOneFrameIsSeenForThatFrame) {
  Input input;
  input.pressKey("escape");
  input.releaseKey("escape");
  EXPECT_TRUE(input.GetKeyDown("escape"));
  EXPECT_TRUE(input.GetKey("escape"));
  EXPECT_TRUE(input.GetKeyUp("escape"));
  input.beginFrame();
  EXPECT_FALSE(input.GetKeyDown("escape"));
  EXPECT_FALSE(input.GetKey("escape"));
  EXPECT_FALSE(input.GetKeyUp("escape"));
}

TEST(Input, HeldKeyStaysHeldUntilReleased) {
  Input input;
  input.pressKey("a");
  input.beginFrame();
  EXPECT_TRUE(input.GetKey("a"));
  EXPECT_FALSE(input.GetKeyDown("a"));
  input.releaseKey("a");
  EXPECT_FALSE(input.GetKey("a"));
  EXPECT_TRUE(input.GetKeyUp("a"));
  // Pressed again in the frame it went up: down and held.
  input.pressKey("a");
  EXPECT_TRUE(input.GetKeyDown("a"));
  EXPECT_TRUE(input.GetKey("a"));
}

}  // namespace
}  // namespace ct
