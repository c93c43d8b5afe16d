#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "OffscreenSupport.h"
#include "app/desktop/ColorWheelArt.h"
#include "content/Scenes.h"
#include "game/frontend/ColorPaletteController.h"
#include "game/progress/LevelData.h"
#include "game/progress/ProgressCodec.h"
#include "runtime/AtomicFile.h"
#include "runtime/SavedSettings.h"
#include "runtime/render/UiGraph.h"
#include "runtime/ui/Image.h"
#include "support/ClickButton.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The front end's screens as a player reaches them, each kept as a reference picture in
// tests/data (COURIER_UPDATE_REFERENCES=1 writes them anew).
class FrontEndPictures : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    registerScenes(engine());
  }
  void frames(int n) { step(n, kFrame); }
  void click(const char* path) {
    ASSERT_NO_FATAL_FAILURE(clickButton(engine(), path));
    frames(1);
  }
  void openMenu() {
    engine().scenes().LoadScene("MainMenu");
    frames(120);
    click("Agree");
  }
  Picture render() {
    Picture p;
    std::string error;
    EXPECT_TRUE(offscreen().capture(engine(), p, error)) << error;
    return p;
  }
  UiRect rectOf(const char* name) {
    for (const auto& e : collectUi(engine()))
      if (e.object->name == name) return e.rect;
    ADD_FAILURE() << "nothing drawn named " << name;
    return {};
  }
  static void expectInside(const UiRect& r, const UiRect& panel, const char* name) {
    EXPECT_GE(r.x, panel.x) << name;
    EXPECT_GE(r.y, panel.y) << name;
    EXPECT_LE(r.x + r.width, panel.x + panel.width) << name;
    EXPECT_LE(r.y + r.height, panel.y + panel.height) << name;
  }
  static std::array<int, 3> pixel(const Picture& p, float x, float y) {
    const auto* px = pixelAt(p, static_cast<int>(x), static_cast<int>(y));
    return {px[0], px[1], px[2]};
  }
  void matchesReference(const Picture& frame, const std::string& name) {
    matchesReferencePicture(frame, "frontend_", name);
  }
};

TEST_F(FrontEndPictures, TheMainMenu) {
  openMenu();
  const Picture p = render();
  const UiRect play = rectOf("Play");
  const auto green = pixel(p, play.x + play.width / 2, play.y + 12);
  EXPECT_GT(green[1], green[0] + 60) << "the play button is green";
  matchesReference(p, "menu");
}

TEST_F(FrontEndPictures, TheGarageWithAVehicle) {
  openMenu();
  click("Play");
  frames(60);
  const Picture p = render();
  // The scooter's red paint shows between the stat panel and the buttons.
  int red = 0;
  for (int y = 300; y < 420; y += 4)
    for (int x = 480; x < 800; x += 4) {
      const auto c = pixel(p, static_cast<float>(x), static_cast<float>(y));
      red += c[0] > 150 && c[1] < 110 && c[2] < 90;
    }
  EXPECT_GT(red, 40);
  const UiRect stats = rectOf("StatsPanel");
  for (const char* name : {"SpeedTrack", "BrakesTrack", "HandlingTrack", "SpeedBar", "BrakesBar", "HandlingBar"})
    expectInside(rectOf(name), stats, name);
  matchesReference(p, "garage");
}

// The mode window over the garage: what it half covers lies well inside its frame's edge or
// shows a clear part past it, never a sliver along the edge that reads as a fault in the frame
// (the frame's rounded edge lets what lies just inside it show through too).
TEST_F(FrontEndPictures, NothingUnderTheModeWindowPeeksPastItsFrameByASliver) {
  openMenu();
  click("Play");
  frames(60);
  click("SelectBtn");
  frames(5);
  const auto ui = collectUi(engine());
  const GameObject* window = engine().Find("modepanel");
  const auto frame = std::find_if(ui.begin(), ui.end(), [&](const UiElement& e) { return e.object == engine().Find("modepanel/Frame"); });
  ASSERT_TRUE(window && frame != ui.end());
  const UiRect f = frame->rect;
  // How far an element reaches past an edge (negative: how far inside it stays).
  const auto clear = [](float beyond) { return beyond <= -4 || beyond >= 12; };
  int under = 0;
  for (const auto& e : ui) {
    if (e.object == window) break;
    if (!e.image && !e.text) continue;
    const UiRect& r = e.rect;
    const bool across = r.x < f.x + f.width && f.x < r.x + r.width;
    const bool along = r.y < f.y + f.height && f.y < r.y + r.height;
    SCOPED_TRACE(e.object->name);
    if (across) {
      EXPECT_TRUE(clear(r.y + r.height - (f.y + f.height))) << r.y + r.height - (f.y + f.height);
      EXPECT_TRUE(clear(f.y - r.y)) << f.y - r.y;
    }
    if (along) {
      EXPECT_TRUE(clear(r.x + r.width - (f.x + f.width))) << r.x + r.width - (f.x + f.width);
      EXPECT_TRUE(clear(f.x - r.x)) << f.x - r.x;
    }
    under += across && along;
  }
  EXPECT_GT(under, 3) << "the garage's stats lie under the window";
}

TEST_F(FrontEndPictures, TheColourPanel) {
  openMenu();
  click("Play");
  click("BtnUpgrade");
  frames(100);
  auto* wheel = ColorPaletteController::Instance.get();
  ASSERT_NE(wheel, nullptr);
  const Vec2 c = wheel->centerPoint;
  wheel->OnBeginDrag();
  // An eighth of a turn clockwise from the right: the marker ends in the middle of a segment.
  wheel->OnDrag({c.x + 106.07f, c.y - 106.07f}, {-43.93f, -106.07f});
  wheel->OnEndDrag();
  frames(2);
  const Picture p = render();
  // The picked colour in the middle is the one under the marker at the top of the ring.
  const UiRect ring = rectOf("ColorWheel");
  const auto middle = pixel(p, ring.x + ring.width / 2, ring.y + ring.height / 2);
  const auto top = pixel(p, ring.x + ring.width / 2, ring.y + ring.height / 2 + 175 - 26);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(middle[i], top[i], 40) << i;
  matchesReference(p, "colour");
}

// The ring shows each hue once around, as one run per segment, the picked colour sits under
// the marker, and a drag turns the ring with the finger; the buttons sit inside the panel.
TEST_F(FrontEndPictures, TheColourWheelShowsEveryHueAndTurnsWithTheFinger) {
  openMenu();
  click("Play");
  click("BtnUpgrade");
  frames(100);
  auto* wheel = ColorPaletteController::Instance.get();
  ASSERT_NE(wheel, nullptr);
  ASSERT_TRUE(wheel->colorWheelMat);
  constexpr int kSamples = 480;
  const auto ring = [&] {
    std::vector<Color> colours;
    for (int i = 0; i < kSamples; ++i)
      colours.push_back(desktop::colorWheelAt(*wheel->colorWheelMat, (static_cast<float>(i) + 0.5f) / kSamples));
    return colours;
  };
  const auto key = [](Color c) { return std::array<int, 3>{int(c.r * 255), int(c.g * 255), int(c.b * 255)}; };
  const std::vector<Color> before = ring();
  std::set<std::array<int, 3>> distinct;
  int runs = 0;
  for (int i = 0; i < kSamples; ++i) {
    distinct.insert(key(before[i]));
    runs += key(before[i]) != key(before[(i + 1) % kSamples]);
  }
  EXPECT_EQ(static_cast<int>(distinct.size()), wheel->totalNumberofColors) << "every segment shows";
  EXPECT_EQ(runs, wheel->totalNumberofColors) << "each segment shows once, side by side with its neighbours";
  EXPECT_EQ(key(desktop::colorWheelAt(*wheel->colorWheelMat, wheel->pickerHueOffset)),
            key(wheel->pickedColorImage->color));

  const Vec2 c = wheel->centerPoint;
  wheel->OnBeginDrag();
  wheel->OnDrag({c.x + 106.07f, c.y - 106.07f}, {-43.93f, -106.07f});
  wheel->OnEndDrag();
  frames(2);
  const std::vector<Color> after = ring();
  int turned = 0;
  for (int i = 0; i < kSamples; ++i) turned += key(after[i]) == key(before[(i + kSamples / 8) % kSamples]);
  EXPECT_GT(turned, kSamples * 9 / 10) << "an eighth of a turn clockwise turns the ring an eighth clockwise";
  EXPECT_EQ(key(desktop::colorWheelAt(*wheel->colorWheelMat, wheel->pickerHueOffset)),
            key(wheel->pickedColorImage->color));

  const UiRect panel = rectOf("WheelBack");
  for (const char* name : {"BuyColor", "ColorBack", "ColorWheel"}) expectInside(rectOf(name), panel, name);
}

// Far along the map: earned stars read on their buttons and the current level stands whole.
TEST_F(FrontEndPictures, TheLevelMapFarAlong) {
  LevelData progress;
  std::vector<int> stars(25, 0), open(25, 0);
  for (int i = 0; i < 24; ++i) {
    stars[static_cast<std::size_t>(i)] = 1 + i % 3;
    open[static_cast<std::size_t>(i)] = 1;
  }
  progress.setStars(StarArray(stars.begin(), stars.end()));
  progress.setLevels(FlagArray(open.begin(), open.end()));
  ASSERT_FALSE(writeFileAtomic(dir.path() / "Cofee_Free.dat", encodeLevelData(progress)).has_value());
  engine().settings().SetString("Mode", "Cofee");
  engine().scenes().LoadScene("LevelSelection");
  frames(3);
  matchesReference(render(), "levelmap");
}

// A later visit: the first visit's free cap is owned, the helmet tried on shows its price;
// then the cart with a shirt and the helmet, their names, prices and total.
TEST_F(FrontEndPictures, TheWardrobeWithTheRider) {
  engine().scenes().LoadScene("Customization");
  frames(3);
  click("Hats");
  click("InnerButtonsPanel/1");
  click("Ok");
  click("Buy");
  click("successpanel/Ok");
  engine().scenes().LoadScene("Customization");
  frames(3);
  click("Hats");
  click("InnerButtonsPanel/2");
  frames(30);
  matchesReference(render(), "wardrobe");
  click("Shirts");
  click("InnerButtonsPanel/2");
  click("Ok");
  frames(2);
  matchesReference(render(), "wardrobe_cart");
}

}  // namespace
}  // namespace ct::test
