#pragma once
#include <gtest/gtest.h>

#include <string>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"

namespace ct::test {

// Clicks the button at `path` as a player would (the first object of that name that is a
// button: a figure's "Back" wear point is not); it must be there and take the click.
// Callers wrap it in ASSERT_NO_FATAL_FAILURE so that a missed click ends the step after it too.
inline void clickButton(Engine& engine, const std::string& path) {
  Button* button = nullptr;
  for (GameObject* object : engine.FindAll(path))
    if (object->activeInHierarchy() && (button = object->GetComponent<Button>())) break;
  ASSERT_NE(button, nullptr) << path;
  ASSERT_TRUE(button->Click()) << path;
}

// Clicks the first active button among the objects at `path`, where several share it and some
// are hidden (a window's button and its twin in another window); there must be one.
inline void clickActiveButton(Engine& engine, const std::string& path) {
  for (GameObject* object : engine.FindAll(path))
    if (object->activeInHierarchy())
      if (auto* button = object->GetComponent<Button>()) {
        button->Click();
        return;
      }
  FAIL() << "no active button " << path;
}

}  // namespace ct::test
