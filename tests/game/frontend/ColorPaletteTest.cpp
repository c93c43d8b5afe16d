#include <gtest/gtest.h>

#include <cmath>

#include "game/frontend/ColorPaletteController.h"
#include "runtime/ColorHsv.h"
#include "runtime/GameObject.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UiMaterial.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class ColorPalette : public EngineFixture {
 protected:
  // A 400-pixel wheel in the middle of the screen, its marker straight to the right.
  ColorPaletteController& wheel(bool controlSV = false) {
    Engine::Batch batch(engine());
    GameObject& object = engine().CreateObject("Wheel");
    auto& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = {400, 400};
    GameObject& marker = engine().CreateObject("Picker", &object);
    auto& picker = marker.AddComponent<RectTransform>();
    picker.anchoredPosition = {0, 175};
    auto& palette = object.AddComponent<ColorPaletteController>();
    palette.picker = &picker;
    palette.controlSV = controlSV;
    palette.colorWheelMat = material;
    return palette;
  }
  std::shared_ptr<UiMaterial> material = std::make_shared<UiMaterial>();
};

void expectColour(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4f);
  EXPECT_NEAR(actual.g, expected.g, 1e-4f);
  EXPECT_NEAR(actual.b, expected.b, 1e-4f);
}

// With 24 segments over two turns, each segment is 1/12 of a turn of the wheel.
TEST_F(ColorPalette, SegmentsOfTheDefaultWheel) {
  auto& palette = wheel();
  EXPECT_FLOAT_EQ(palette.pickerHueOffset, 0.25f);
  palette.pickerHueOffset = 0;  // the table below reads from the right
  EXPECT_FLOAT_EQ(material->GetFloat("_ColorsCount"), 24);
  EXPECT_FLOAT_EQ(material->GetFloat("_WheelsCount"), 2);
  const struct {
    float hue;  // wheel position, turns
    float segment;
  } cases[] = {{0.0f, 0}, {0.04f, 0}, {0.09f, 1.0f / 23}, {1.0f, 12.0f / 23}, {1.9f, 22.0f / 23}, {1.87f, 22.0f / 23}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hue);
    EXPECT_NEAR(palette.segmentHueAt(c.hue), c.segment, 1e-5f);
    expectColour(palette.colorAt(c.hue), HSVToRGB(c.segment, 1, 1));
  }
}

TEST_F(ColorPalette, TheLastSegmentIsGrey) {
  auto& palette = wheel();
  palette.pickerHueOffset = 0;
  // Just above 23/24 of a pass: (value - saturation + 0.75) / 1.5 with both at 1.
  const Color grey = palette.colorAt(2 * (23.0f / 24 + 0.001f));
  expectColour(grey, {0.5f, 0.5f, 0.5f, 1});
}

// Dragging a quarter turn counter-clockwise turns the hue back by a quarter turn and
// raises the hue event with the new segment; the picked picture follows.
TEST_F(ColorPalette, DraggingAroundTheCentreTurnsTheHue) {
  auto& palette = wheel();
  std::vector<float> hues;
  palette.OnHueChange.push_back([&](float s) { hues.push_back(s); });
  step();
  palette.OnBeginDrag();
  const Vec2 c = palette.centerPoint;
  palette.OnDrag({c.x, c.y + 150}, {-150, 150});  // from (150, 0) to (0, 150) around the centre
  EXPECT_NEAR(palette.hue, 2 - 0.25f, 1e-4f);
  EXPECT_NEAR(palette.theta, -90, 1e-3f);
  ASSERT_EQ(hues.size(), 1u);
  EXPECT_NEAR(hues[0], palette.segmentHueAt(palette.hue), 1e-6f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Hue"), palette.hue);
}

TEST_F(ColorPalette, DraggingOutwardWithControlSvLowersTheSaturation) {
  auto& palette = wheel(true);
  step();
  palette.OnBeginDrag();
  const Vec2 c = palette.centerPoint;
  // Straight out from 100 to 300 pixels: satValAmount 1 + 200/200 = 2, saturation 0, held at 0.25.
  palette.OnDrag({c.x + 300, c.y}, {200, 0});
  EXPECT_FLOAT_EQ(palette.satValAmount, 2);
  EXPECT_FLOAT_EQ(palette.Saturation(), 0.25f);
  EXPECT_FLOAT_EQ(palette.Value(), 1);
  EXPECT_FLOAT_EQ(material->GetFloat("_Sat"), 0.25f);
  // And inward past the centre: value drops, held at its minimum.
  palette.OnDrag({c.x + 1, c.y}, {-299, 0});
  EXPECT_NEAR(palette.satValAmount, 0.505f, 1e-4f);
  EXPECT_FLOAT_EQ(palette.Saturation(), 1);
  EXPECT_NEAR(palette.Value(), 0.505f, 1e-4f);
}

// After a fling the spin keeps `decelerationRate` of its speed per second and stops under 1°/s.
TEST_F(ColorPalette, InertiaDecaysAtTheDecelerationRate) {
  auto& palette = wheel();
  step();
  palette.dragging = false;
  palette.omega = 100;
  const float before = palette.hue;
  step(1, 1.0f);
  EXPECT_NEAR(palette.omega, 13.5f, 1e-3f);
  EXPECT_NEAR(palette.hue, std::fmod(before + 13.5f / 360, 2.0f), 1e-5f);
  step(1, 1.0f);
  EXPECT_NEAR(palette.omega, 1.8225f, 1e-3f);
  step(1, 1.0f);
  EXPECT_EQ(palette.omega, 0);
}

TEST_F(ColorPalette, WholeSegmentSnapsTheMaterialHue) {
  auto& palette = wheel();
  palette.wholeSegment = true;
  palette.hue = 0.1f;
  palette.UpdateMaterial();
  EXPECT_FLOAT_EQ(material->GetFloat("_Hue"), 2.0f / 24);
}

}  // namespace
}  // namespace ct::test
