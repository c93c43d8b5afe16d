#pragma once
#include <gtest/gtest.h>

#include <string>

#include "game/GameTestSupport.h"
#include "runtime/GameObject.h"
#include "support/ClickButton.h"
#include "runtime/ui/Text.h"

namespace ct::test {

// A front-end screen driven as a player would: clicking its buttons and reading its labels.
class ScreenTest : public GameTest {
 protected:
  // Clicks the button at `path` (which must be there and take the click), then runs a frame.
  void click(const std::string& path) {
    ASSERT_NO_FATAL_FAILURE(clickButton(*engine, path));
    step();
  }
  std::string text(const std::string& path) {
    GameObject* object = engine->Find(path);
    return object && object->GetComponent<Text>() ? object->GetComponent<Text>()->text : "(no text " + path + ")";
  }
};

}  // namespace ct::test
