/*
 * Turns pointer drags around a wheel into a hue and reports the colour under the marker. Update
 * polls the input and drives the pointer methods: a drag adds its angle to hue, and after release
 * omega goes on adding to it until it dies down. A change of hue, saturation or value is followed
 * by UpdateMaterial, which feeds the wheel's material, and UpdateColor, which picks the colour and
 * tells the listeners. Awake has to come first, as it measures the centre, radius and marker
 * offset the rest relies on.
 */
#include "game/frontend/ColorPaletteController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/ColorHsv.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UiMaterial.h"

namespace ct {

namespace {
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
// Floor, not truncation, so a negative input still lands in [0, 1): -0.25 gives 0.75.
float fractional(float x) { return x - std::floor(x); }
float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

// Cross product against dot product, so the vectors need not be normalised: (1, 0) to (0, 1) gives
// 90. The result stays within -180 to 180, which keeps a small drag small wherever on the wheel it
// happens.
float signedAngle(Vec2 from, Vec2 to) {
  return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y) * kDegrees;
}

void ColorPaletteController::Awake() {
  Instance = Weak<ColorPaletteController>(this);
  if (auto* rect = gameObject().GetComponent<RectTransform>()) {
    const auto r = rect->screenRect();
    centerPoint = {r.x + r.width / 2, r.y + r.height / 2};
    paletteRadius = r.width / 2;
  }
  if (picker) {
    const Vec2 p = picker->anchoredPosition;
    float angle = signedAngle({1, 0}, p);
    if (angle < 0) angle += 360;
    pickerHueOffset = angle / 360;
  }
  if (colorWheelMat) {
    colorWheelMat->SetFloat("_StartingAngle", startingAngle);
    colorWheelMat->SetFloat("_ColorsCount", static_cast<float>(totalNumberofColors));
    colorWheelMat->SetFloat("_WheelsCount", static_cast<float>(wheelsCount));
  }
  UpdateMaterial();
  UpdateColor();
}

void ColorPaletteController::Remap(const CloneMap& map) {
  map(picker);
  map(pickedColorImage);
}

bool ColorPaletteController::pointerOnWheel(Vec2 p) const { return distance(p, centerPoint) <= paletteRadius; }

void ColorPaletteController::Update() {
  const Input& input = engine().input();
  const Vec2 pointer = input.mousePosition;
  if (input.pointerDown && pointerOnWheel(pointer)) {
    OnPointerDown();
    OnBeginDrag();
    lastPointer_ = pointer;
  } else if (dragging && input.pointerHeld) {
    const Vec2 delta{pointer.x - lastPointer_.x, pointer.y - lastPointer_.y};
    if (delta.x != 0 || delta.y != 0) OnDrag(pointer, delta);
    lastPointer_ = pointer;
  }
  if (dragging && !input.pointerHeld) OnEndDrag();

  const Time& time = engine().time();
  if (dragging && inertia) {
    // omega is in degrees per second and moves part of the way to the latest speed, about a sixth
    // in a 1/60 s frame. The check avoids dividing by zero while game time stands still.
    if (time.deltaTime > 0)
      omega = lerp(omega, (theta - previousTheta) / time.deltaTime, time.unscaledDeltaTime * 10);
    previousTheta = theta;
  } else if (!dragging && omega != 0) {
    // Raising the rate to the elapsed time makes the decay independent of frame rate: at 0.135, a
    // speed of 200 falls to 27 after one second. Below 1 it snaps to zero, which ends the spin.
    omega *= std::pow(decelerationRate, time.unscaledDeltaTime);
    if (std::fabs(omega) < 1) omega = 0;
    addHue(time.unscaledDeltaTime * omega / 360);
    UpdateMaterial();
    UpdateColor();
  }
}

void ColorPaletteController::OnPointerDown() { omega = 0; }

void ColorPaletteController::OnBeginDrag() {
  dragging = true;
  omega = 0;
  previousTheta = theta;
}

void ColorPaletteController::OnEndDrag() { dragging = false; }

void ColorPaletteController::OnDrag(Vec2 position, Vec2 delta) {
  if (!dragging) return;
  const Vec2 previous{position.x - delta.x, position.y - delta.y};
  if (controlSV && paletteRadius > 0) {
    // One amount from 0 to 2 drives both settings: 0.6 asks for saturation 1 and value 0.6, 1.4
    // for saturation 0.6 and value 1.
    satValAmount += (distance(centerPoint, position) - distance(centerPoint, previous)) / paletteRadius;
    satValAmount = std::clamp(satValAmount, 0.0f, 2.0f);
    SetSaturation(satValAmount > 1 ? 2 - satValAmount : 1);
    SetValue(std::min(satValAmount, 1.0f));
  }
  // Measured from the new position back to the old one, so a counter-clockwise drag lowers the
  // hue.
  const float a = signedAngle({position.x - centerPoint.x, position.y - centerPoint.y},
                              {previous.x - centerPoint.x, previous.y - centerPoint.y});
  theta += a;
  addHue(a / 360);
  UpdateMaterial();
  UpdateColor();
}

void ColorPaletteController::addHue(float turns) {
  const float w = static_cast<float>(std::max(1, wheelsCount));
  hue += turns;
  // fmod keeps the sign, hence the correction below: with two wheels, 0.1 less 0.25 becomes 1.85.
  hue = std::fmod(hue, w);
  if (hue < 0) hue += w;
}

void ColorPaletteController::SetSelectedColor(Color c) {
  if (c == selectedColor) return;
  selectedColor = c;
  // Loops over a copy, so a listener may add or remove listeners while it is being called.
  for (auto& listener : std::vector(OnColorChange)) listener(c);
}

void ColorPaletteController::SetSaturation(float s) {
  s = std::clamp(s, minimumSaturation, maximumSaturation);
  if (std::fabs(s - sat) <= minimumSatValStep) return;
  sat = s;
  UpdateMaterial();
  UpdateColor();
}

void ColorPaletteController::SetValue(float v) {
  v = std::clamp(v, minimumValue, maximumValue);
  if (std::fabs(v - val) <= minimumSatValStep) return;
  val = v;
  UpdateMaterial();
  UpdateColor();
}

void ColorPaletteController::UpdateMaterial() {
  if (!colorWheelMat) return;
  const float n = static_cast<float>(totalNumberofColors);
  colorWheelMat->SetFloat("_Hue", wholeSegment ? std::trunc((hue + startingAngle / 360) * n) / n : hue);
  if (controlSV) {
    colorWheelMat->SetFloat("_Sat", sat);
    colorWheelMat->SetFloat("_Val", val);
  }
}

float ColorPaletteController::segmentHueAt(float wheelHue) const {
  const float w = static_cast<float>(std::max(1, wheelsCount));
  const float n = static_cast<float>(std::max(2, totalNumberofColors));
  // With two wheels, 24 colours and no offsets, hue 0.5 gives h = 0.25, segment 6 and a result of
  // 6/23. At least two colours are assumed, which keeps n - 1 from being zero.
  const float h = fractional((pickerHueOffset + startingAngle / 360 + std::fmod(wheelHue, w)) / w);
  return std::trunc(h * n) / (n - 1);
}

Color ColorPaletteController::colorAt(float wheelHue) const {
  const float w = static_cast<float>(std::max(1, wheelsCount));
  const float n = static_cast<float>(std::max(2, totalNumberofColors));
  const float h = fractional((pickerHueOffset + startingAngle / 360 + std::fmod(wheelHue, w)) / w);
  // The last segment's grey follows both settings: full saturation and value give 0.5, and the
  // default limits span 0 to 1.
  if (h > 1 - 1 / n) return HSVToRGB(0, 0, (val - sat + 0.75f) / 1.5f);
  return HSVToRGB(std::trunc(h * n) / (n - 1), sat, val);
}

void ColorPaletteController::UpdateColor() {
  const float s = segmentHueAt(hue);
  const Color color = colorAt(hue);
  if (s != previousDiscretedH)
    for (auto& listener : std::vector(OnHueChange)) listener(s);
  if (pickedColorImage) pickedColorImage->color = color;
  SetSelectedColor(color);
  previousDiscretedH = s;
  if (colorChanged) colorChanged();
}

}  // namespace ct
