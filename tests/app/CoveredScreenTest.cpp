#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "OffscreenSupport.h"
#include "content/UiKit.h"
#include "runtime/GameObject.h"
#include "runtime/render/Camera.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/Image.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class CoveredScreen : public EngineFixture {};

bool near(const std::uint8_t* px, int r, int g, int b) {
  return std::abs(px[0] - r) <= 1 && std::abs(px[1] - g) <= 1 && std::abs(px[2] - b) <= 1;
}

// A plain opaque picture over the whole screen (the level map's sky) hides the 3D view and
// is drawn as a clear to its colour: inside the game's picture its colour, the bars of a
// wider or taller window black, and what is drawn over it on top.
TEST_F(CoveredScreen, ThePictureOverTheWholeScreenShowsItsColourInsideTheBars) {
  auto& camera = engine().CreateObject("Main Camera");
  camera.transform().localPosition = {0, 1, -4};
  camera.AddComponent<Camera>();
  CreatePrimitive(engine(), PrimitiveShape::Box, "Box", nullptr, {0.9f, 0.1f, 0.1f, 1});
  GameObject& canvas = ui::canvas(engine(), "Canvas");
  ui::image(engine(), canvas, "Sky", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, {0.36f, 0.68f, 0.89f, 1});
  ui::image(engine(), canvas, "Panel", {{0.25f, 0.5f}, {0, 0}, {100, 100}}, {0.2f, 0.8f, 0.2f, 1});
  step();
  struct Case {
    int width, height;
    int barX, barY;  // a pixel in a bar, or -1
    int centreX, centreY, panelX, panelY;
  };
  for (const Case& c : {Case{1280, 720, -1, -1, 640, 360, 320, 360}, Case{1600, 720, 80, 360, 800, 360, 480, 360},
                        Case{1280, 1024, 640, 60, 640, 512, 320, 512}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Picture frame;
    std::string error;
    ASSERT_TRUE(offscreen().capture(engine(), frame, error, nullptr, c.width, c.height)) << error;
    if (c.barX >= 0) {
      EXPECT_TRUE(near(pixelAt(frame, c.barX, c.barY), 0, 0, 0));
    }
    EXPECT_TRUE(near(pixelAt(frame, c.centreX, c.centreY), 92, 173, 227));  // the sky, not the red box behind it
    EXPECT_TRUE(near(pixelAt(frame, c.panelX, c.panelY), 51, 204, 51));
  }
}

}  // namespace
}  // namespace ct::test
