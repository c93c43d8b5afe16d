#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include <cmath>

#include "app/GameFonts.h"
#include "content/Scenes.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/render/UiGraph.h"
#include "runtime/ui/Text.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// Every text of the settings screen fits its place on one line, as the window draws it at
// 1280x720 and in a 900x720 window (the picture scaled to 900 wide), with its longest
// contents: a capture prompt, the longest key names.
class SettingsLabels : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(fonts_.ready()) << TTF_GetError();
    registerScenes(engine(), "Settings");
    engine().scenes().LoadScene("Settings");
    engine().Step(0.0f);
    engine().Step(1.0f / 60);
  }
  // The texts that do not fit, at the picture's scale.
  std::vector<std::string> overflowing(float scale) {
    std::vector<std::string> out;
    for (const UiElement& e : collectUi(engine())) {
      if (!e.text || e.text->text.empty()) continue;
      const int pixels = std::max(1, static_cast<int>(std::lround(e.text->fontSize * scale)));
      int w = 0, h = 0;
      TTF_SizeUTF8(fonts_.at(pixels, e.text->bold), e.text->text.c_str(), &w, &h);
      if (w > std::lround(e.rect.width * scale) || h > std::lround(e.rect.height * scale) + 2)
        out.push_back(e.object->name + " \"" + e.text->text + "\" " + std::to_string(w) + "x" + std::to_string(h) +
                      " in " + std::to_string(e.rect.width * scale) + "x" + std::to_string(e.rect.height * scale));
    }
    return out;
  }
  GameFonts fonts_;
};

TEST_F(SettingsLabels, FitAtBothWindowSizes) {
  auto& settings = engine().settings();
  // The widest names a slot shows, and the longest note.
  for (const char* key : {"KeyAccelerate", "KeyReverse2", "KeyPause"}) settings.SetString(key, "left shift");
  settings.SetString("PadAccelerate", "rightstick");
  settings.SetString("PadLeft", "dpright");
  engine().scenes().LoadScene("Settings");
  engine().Step(1.0f / 60);
  engine().Step(1.0f / 60);
  GameObject* slot = engine().Find("Reverse/Key1");
  ASSERT_NE(slot, nullptr);
  for (float scale : {1.0f, 900.0f / 1280.0f}) EXPECT_EQ(overflowing(scale), std::vector<std::string>{}) << scale;
}

}  // namespace
}  // namespace ct::test
