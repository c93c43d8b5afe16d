#pragma once
#include <algorithm>
#include <functional>
#include <vector>

#include "runtime/Component.h"

namespace ct {

class Slider : public Behaviour<Slider> {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool interactable = true;
  std::vector<std::function<void(float)>> onValueChanged;

  float value() const { return value_; }
  // Held between the range's ends (either way round); listeners hear only real changes.
  void setValue(float v) {
    v = clampToRange(v);
    if (v == value_) return;
    value_ = v;
    for (auto& listener : std::vector(onValueChanged)) listener(value_);
  }
  void setValueWithoutNotify(float v) { value_ = clampToRange(v); }
  // 0 at minValue, 1 at maxValue; 0 for an empty range.
  float normalizedValue() const { return maxValue != minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f; }

 private:
  float clampToRange(float v) const {
    const auto [low, high] = std::minmax(minValue, maxValue);
    return std::clamp(v, low, high);
  }

  float value_ = 0.0f;
};

}  // namespace ct
