#pragma once

namespace ct {

// A keyboard axis as legacy engines keep it: held keys move it toward their value at
// `sensitivity` units a second, and once they are let go it falls back to 0 at `gravity`
// units a second; with `snap`, pressing the other way starts from 0 instead of unwinding.
struct KeyAxis {
  float sensitivity = 3.0f;
  float gravity = 3.0f;
  bool snap = true;
  float value = 0.0f;

  // The axis after `seconds` with the keys at `target` (-1, 0 or 1).
  float update(float target, float seconds);
};

}  // namespace ct
