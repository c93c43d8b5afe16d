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
  // Clamped to the range; listeners hear only real changes.
  void setValue(float v) {
    v = std::clamp(v, minValue, maxValue);
    if (v == value_) return;
    value_ = v;
    for (auto& listener : std::vector(onValueChanged)) listener(value_);
  }
  void setValueWithoutNotify(float v) { value_ = std::clamp(v, minValue, maxValue); }
  float normalizedValue() const { return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f; }

 private:
  float value_ = 0.0f;
};

}  // namespace ct
