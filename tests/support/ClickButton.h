#pragma once
#include <gtest/gtest.h>

#include <string>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"

namespace ct::test {

// Clicks the button at `path` as a player would; it must be there and take the click.
// Callers wrap it in ASSERT_NO_FATAL_FAILURE so that a missed click ends the step after it too.
inline void clickButton(Engine& engine, const std::string& path) {
  GameObject* object = engine.Find(path);
  ASSERT_NE(object, nullptr) << path;
  ASSERT_TRUE(object->GetComponent<Button>()->Click()) << path;
}

}  // namespace ct::test
