#pragma once
#include <utility>

#include "runtime/ui/Button.h"

namespace ct::ui {

// A scene-bound click that calls a handler of the target component.
template <class T, class F>
void onClick(Button& button, T& target, F call) {
  button.onClick.AddPersistent(target, [call](Component& c) { call(static_cast<T&>(c)); });
}

}  // namespace ct::ui
