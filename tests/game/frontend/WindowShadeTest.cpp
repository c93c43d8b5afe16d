#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "content/UiKit.h"
#include "game/ads/AdOverlay.h"
#include "runtime/GameObject.h"
#include "runtime/render/UiGraph.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"

namespace ct::test {
namespace {

bool within(const GameObject& object, const GameObject& root) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (&t->gameObject() == &root) return true;
  return false;
}

bool coversTheScreen(const UiRect& r) { return r.x <= 0 && r.y <= 0 && r.x + r.width >= 1280 && r.y + r.height >= 720; }

struct Screen {
  const char* scene;
  std::vector<const char*> windows;
};

void PrintTo(const Screen& s, std::ostream* out) { *out << s.scene; }

class WindowShade : public GameTest, public ::testing::WithParamInterface<Screen> {};

// Every window of every screen lays a shade over the whole screen, and everything of the
// screen under it is drawn before that shade: the HUD, the panels, and a banner advert at
// the banners' order. Only the covers above the windows (the fader, the loading cover, the
// full-screen adverts) draw later. The window's own frame is opaque.
TEST_P(WindowShade, AWindowDimsEverythingUnderItTheBannerToo) {
  const Screen& screen = GetParam();
  settings().SetInt("Policy", 2);  // agreed: the privacy window is tried like the others
  load(screen.scene);
  GameObject& strips = ui::canvas(*engine, "AdBanners", AdOverlay::kBannerSortingOrder);
  ui::image(*engine, strips, "AdBanner1", {{0.5f, 0}, {0, 50}, {728, 90}}, {1, 1, 1, 1});
  for (const char* name : screen.windows) {
    SCOPED_TRACE(name);
    std::vector<GameObject*> found = engine->FindAll(name);
    ASSERT_FALSE(found.empty());
    GameObject& window = *found.front();
    std::vector<GameObject*> switched;
    for (Transform* t = &window.transform(); t; t = t->parent())
      if (!t->gameObject().activeSelf()) {
        t->gameObject().SetActive(true);
        switched.push_back(&t->gameObject());
      }
    const std::vector<UiElement> elements = collectUi(*engine);
    std::size_t shade = elements.size();
    for (std::size_t i = 0; i < elements.size() && shade == elements.size(); ++i)
      if (within(*elements[i].object, window) && elements[i].image && coversTheScreen(elements[i].rect)) shade = i;
    ASSERT_LT(shade, elements.size()) << "no shade over the whole screen";
    EXPECT_GE(elements[shade].image->color.a, 0.3f);
    EXPECT_LE(elements[shade].image->color.a, 0.9f) << "a shade, not a wall";
    std::vector<std::string> over;
    for (std::size_t i = shade + 1; i < elements.size(); ++i)
      if ((elements[i].image || elements[i].text || elements[i].slider) && !within(*elements[i].object, window) &&
          elements[i].canvasOrder <= ui::kWindowSortingOrder)
        over.push_back(elements[i].object->name);
    EXPECT_EQ(over, std::vector<std::string>{});
    // Its frame hides what it covers: only the shade lets the screen show through.
    for (std::size_t i = shade + 1; i < elements.size(); ++i)
      if (elements[i].object->name == "Frame" && within(*elements[i].object, window)) {
        EXPECT_EQ(elements[i].image->color.a, 1.0f);
        break;
      }
    for (GameObject* o : switched) o->SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowShade,
    ::testing::Values(
        Screen{"MainMenu", {"RateUsWindow", "RewardPanel", "PrivacyPanel", "WarnPanel", "buysuccess", "modepanel"}},
        Screen{"Customization", {"successpanel", "WarningPanel", "CartPanel"}},
        Screen{"MainScene",
               {"StartPhone", "StartUpPanel", "Instruction_panel", "LevelPausePanel", "LevelCompletionPanel",
                "LevelFailWindow"}},
        Screen{"BikeDeliveries", {"RateWind", "ExitWind"}}, Screen{"BikeShowroom", {"Settings", "Rate", "Exit"}},
        Screen{"InAppPurchase", {"Buywindow", "NotEnoughMoney"}},
        Screen{"InApp", {"BuyCanvas", "NotEnough", "UnlockConfirmation"}},
        Screen{"BikeParking", {"okCanvas", "success", "fail", "pause"}}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace ct::test
