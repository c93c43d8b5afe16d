#include <gtest/gtest.h>

#include "OffscreenSupport.h"
#include "ShowcaseScene.h"
#include "support/EngineFixture.h"
#include "runtime/GameObject.h"
#include "content/Scenes.h"
#include "runtime/render/Camera.h"

namespace ct::test {
namespace {

class RenderTest : public EngineFixture {
 protected:
  Picture render(const UiPointer* pointer = nullptr) {
    Picture p;
    std::string error;
    EXPECT_TRUE(offscreen().capture(engine(), p, error, pointer)) << error;
    return p;
  }
};

TEST_F(RenderTest, Showcase) {
  buildShowcase(engine());
  Picture p = render();
  keepPicture(p, "showcase");
  engine().Find("Canvas")->SetActive(false);
  Camera::main(engine())->fieldOfView = 22;
  keepPicture(render(), "shapes");
  ASSERT_EQ(p.width, 1280);
}

TEST_F(RenderTest, LevelMap) {
  registerScenes(engine());
  engine().scenes().LoadScene("Boot");
  step(4);
  keepPicture(render(), "levelmap");
}

}  // namespace
}  // namespace ct::test
