#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/Weak.h"

namespace ct {

class Image;
class RectTransform;
struct UiMaterial;

// The garage's colour wheel: N segments over W turns of the wheel for one pass through the
// hues, turned by dragging around its centre (with inertia after a fling), optionally with
// saturation and value set by dragging in and out. The segment under the marker is the
// picked colour; the last segment is a grey.
class ColorPaletteController : public Behaviour<ColorPaletteController> {
 public:
  static inline Weak<ColorPaletteController> Instance;

  RectTransform* picker = nullptr;
  Image* pickedColorImage = nullptr;
  std::shared_ptr<UiMaterial> colorWheelMat;
  int totalNumberofColors = 24;
  int wheelsCount = 2;
  float startingAngle = 0;
  bool controlSV = false;
  bool inertia = true;
  float decelerationRate = 0.135f;
  bool wholeSegment = false;
  float minimumSatValStep = 0.01f;
  float minimumSaturation = 0.25f, maximumSaturation = 1;
  float minimumValue = 0.25f, maximumValue = 1;

  bool dragging = false;
  float satValAmount = 1;
  float omega = 0;
  float previousTheta = 0, theta = 0;
  float previousDiscretedH = 0;
  float sat = 1, val = 1;
  Color selectedColor{1, 1, 1, 1};
  float hue = 0;  // wheel position in turns, kept in [0, W)

  std::vector<std::function<void(Color)>> OnColorChange;
  std::vector<std::function<void(float)>> OnHueChange;
  // The garage's preview (color_changer), called after every colour refresh.
  std::function<void()> colorChanged;

  Vec2 centerPoint;
  float paletteRadius = 0;
  float pickerHueOffset = 0;

  void Awake() override;
  void Update() override;
  void Remap(const CloneMap& map) override;

  // Pointer events in reference pixels; Update feeds them from the input.
  void OnPointerDown();
  void OnBeginDrag();
  void OnDrag(Vec2 position, Vec2 delta);
  void OnEndDrag();

  Color SelectedColor() const { return selectedColor; }
  void SetSelectedColor(Color c);
  float Saturation() const { return sat; }
  void SetSaturation(float s);
  float Value() const { return val; }
  void SetValue(float v);

  // The colour the wheel picks at hue position `h` (turns), as the refresh computes it.
  Color colorAt(float wheelHue) const;
  float segmentHueAt(float wheelHue) const;

  void UpdateMaterial();
  void UpdateColor();

 private:
  void addHue(float turns);
  bool pointerOnWheel(Vec2 p) const;
  Vec2 lastPointer_;
};

// The signed angle in degrees from `from` to `to`, counter-clockwise positive.
float signedAngle(Vec2 from, Vec2 to);

}  // namespace ct
