#include <gtest/gtest.h>

#include <string>

#include "OffscreenSupport.h"
#include "content/UiKit.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// A briefing typed letter by letter into a centred text that wraps onto three lines, as the
// level's briefing panel shows it: every letter typed so far is drawn exactly where it stands
// once the whole text is there, before and after a line fills (the word that does not fit
// any more starts on the next line from its first letter), at the window's own size and at
// a 900 px wide window's scale.
class TypedText : public EngineFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject& canvas = ui::canvas(engine(), "Canvas");
    ui::image(engine(), canvas, "Back", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, {0, 0, 0, 1});
    typed = &ui::text(engine(), canvas, "StartUpPanelVal", {{0.5f, 0.5f}, {0, 0}, {600, 160}}, "", 24, {1, 1, 1, 1});
    typed->layoutText = kBriefing;
  }
  Picture render(const std::string& shown) {
    typed->text = shown;
    Picture p;
    std::string error;
    EXPECT_TRUE(offscreen().capture(engine(), p, error, nullptr, width(), width() * 720 / 1280)) << error;
    return p;
  }
  int width() const { return GetParam(); }
  static constexpr const char* kBriefing =
      "Several customers are waiting. Deliver to each one before the time runs out, and mind the traffic "
      "at the crossings.";
  Text* typed = nullptr;
};

TEST_P(TypedText, LettersTypedSoFarStandWhereTheWholeTextPutsThem) {
  const std::string whole = kBriefing;
  const Picture full = render(whole);
  ASSERT_FALSE(full.empty());
  // Cuts in mid-word and at word ends all along, the two line ends among them.
  for (std::size_t cut = 3; cut < whole.size(); cut += 7) {
    SCOPED_TRACE(whole.substr(0, cut));
    const Picture part = render(whole.substr(0, cut));
    ASSERT_EQ(part.width, full.width);
    int lit = 0, astray = 0;
    for (int y = 0; y < part.height; ++y)
      for (int x = 0; x < part.width; ++x) {
        const int shown = pixelAt(part, x, y)[0], whole = pixelAt(full, x, y)[0];
        lit += shown > 128;
        astray += shown > whole + 24;  // lit where the whole text is dark: a letter out of place
      }
    EXPECT_GT(lit, 0);
    EXPECT_EQ(astray, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(WindowWidths, TypedText, ::testing::Values(1280, 900));

}  // namespace
}  // namespace ct::test
