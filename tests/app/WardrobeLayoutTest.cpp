#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/GameFonts.h"
#include "app/desktop/Viewport.h"
#include "content/Scenes.h"
#include "game/frontend/Charactercustomization.h"
#include "runtime/GameObject.h"
#include "runtime/render/UiGraph.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "support/ClickButton.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The wardrobe as the window draws it: the item row and the cart's row centred in their
// panels, and every label readable on what lies under it and inside its place, at 1280x720
// and in windows of other shapes (the picture scaled to fit them).
class WardrobeLayout : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(fonts_.ready()) << TTF_GetError();
    registerScenes(engine(), "Customization");
    engine().scenes().LoadScene("Customization");
    frames(3);
  }
  void frames(int n) { step(n, kFrame); }
  void click(const std::string& path) {
    ASSERT_NO_FATAL_FAILURE(clickButton(engine(), path));
    frames(1);
  }
  const Charactercustomization& wardrobe() { return *Charactercustomization::ins.get(); }
  // A second visit: prices, "Owned" and the cart's total show.
  void secondVisit() {
    engine().scenes().LoadScene("MainMenu");
    frames(2);
    engine().scenes().LoadScene("Customization");
    frames(3);
  }
  // The last item of every category in the cart, the cart open.
  void fullCart() {
    for (const auto& category : wardrobe().Category) {
      ASSERT_NO_FATAL_FAILURE(click(category.Name));
      ASSERT_NO_FATAL_FAILURE(click("InnerButtonsPanel/" + std::to_string(category.Item.size() - 1)));
    }
    ASSERT_NO_FATAL_FAILURE(click("Ok"));
  }

  UiRect rectOf(const std::vector<UiElement>& ui, const std::string& path) {
    const GameObject* object = engine().Find(path);
    for (const auto& e : ui)
      if (e.object == object) return e.rect;
    ADD_FAILURE() << "nothing drawn at " << path;
    return {};
  }
  // Where the children of `row` are drawn together, left to right edge.
  static std::pair<float, float> spanOfChildren(const std::vector<UiElement>& ui, const GameObject* row, int& count) {
    float left = 1e9f, right = -1e9f;
    count = 0;
    for (const auto& e : ui)
      if (e.object->transform().parent() && &e.object->transform().parent()->gameObject() == row) {
        left = std::min(left, e.rect.x), right = std::max(right, e.rect.x + e.rect.width), ++count;
      }
    return {left, right};
  }
  void expectCentredIn(const std::string& row, const std::string& panel, int items) {
    const auto ui = collectUi(engine());
    int count = 0;
    const auto [left, right] = spanOfChildren(ui, engine().Find(row), count);
    const UiRect box = rectOf(ui, panel);
    EXPECT_EQ(count, items) << row;
    EXPECT_NEAR((left + right) / 2, box.x + box.width / 2, 0.5f) << row << " in " << panel;
    EXPECT_GE(left, box.x) << row;
    EXPECT_LE(right, box.x + box.width) << row;
  }

  // What lies under element i where its middle is: the images drawn before it there, each over
  // the next below, on a backdrop of `ground`. A picture with pixels counts as its mean colour.
  static Color under(const std::vector<UiElement>& ui, std::size_t i, Color ground) {
    const Vec2 middle{ui[i].rect.x + ui[i].rect.width / 2, ui[i].rect.y + ui[i].rect.height / 2};
    std::vector<Color> layers;
    for (std::size_t j = i + 1; j-- > 0;)
      if (ui[j].image && ui[j].visibleAt(middle)) layers.push_back(look(*ui[j].image));
    Color c = ground;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
      c = {it->r * it->a + c.r * (1 - it->a), it->g * it->a + c.g * (1 - it->a), it->b * it->a + c.b * (1 - it->a), 1};
    return c;
  }
  static Color look(const Image& image) {
    Color c = image.color;
    if (image.sprite && image.sprite->picture && !image.sprite->picture->empty()) {
      const auto& px = image.sprite->picture->rgba;
      double sum[4] = {0, 0, 0, 0};
      for (std::size_t k = 0; k < px.size(); k += 4)
        for (int ch = 0; ch < 4; ++ch) sum[ch] += px[k + static_cast<std::size_t>(ch)] / 255.0;
      const double n = static_cast<double>(px.size() / 4);
      c = {c.r * static_cast<float>(sum[0] / n), c.g * static_cast<float>(sum[1] / n),
           c.b * static_cast<float>(sum[2] / n), c.a * static_cast<float>(sum[3] / n)};
    }
    return c;
  }
  static float luminance(Color c) {
    const auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
  }
  static float contrast(Color a, Color b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
  }
  // The texts drawn that read poorly: under 4.5 to 1 against what is under them, over a black
  // and over a white 3D view.
  std::vector<std::string> hardToRead() {
    std::vector<std::string> out;
    const auto ui = collectUi(engine());
    for (std::size_t i = 0; i < ui.size(); ++i) {
      if (!ui[i].text || ui[i].text->text.empty()) continue;
      for (Color ground : {Color{0, 0, 0, 1}, Color{1, 1, 1, 1}}) {
        const float ratio = contrast(ui[i].text->color, under(ui, i, ground));
        if (ratio < 4.5f) {
          out.push_back(ui[i].object->path() + " \"" + ui[i].text->text + "\" " + std::to_string(ratio));
          break;
        }
      }
    }
    return out;
  }

  // The texts that, wrapped as the window wraps them, spill out of their place at that scale.
  std::vector<std::string> overflowing(float scale) {
    std::vector<std::string> out;
    for (const UiElement& e : collectUi(engine())) {
      if (!e.text || e.text->text.empty()) continue;
      const int pixels = std::max(1, static_cast<int>(std::lround(e.text->fontSize * scale)));
      const int wrap = static_cast<int>(std::lround(e.rect.width * scale));
      SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(fonts_.at(pixels, e.text->bold), e.text->text.c_str(),
                                                          SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
      if (!drawn) {
        out.push_back(e.object->path() + ": not drawn");
        continue;
      }
      if (drawn->w > wrap || drawn->h > std::lround(e.rect.height * scale) + 2)
        out.push_back(e.object->path() + " \"" + e.text->text + "\" " + std::to_string(drawn->w) + "x" +
                      std::to_string(drawn->h) + " in " + std::to_string(e.rect.width * scale) + "x" +
                      std::to_string(e.rect.height * scale));
      SDL_FreeSurface(drawn);
    }
    return out;
  }
  GameFonts fonts_;
};

TEST_F(WardrobeLayout, TheItemRowAndTheCartRowAreCentredInTheirPanels) {
  for (const auto& category : wardrobe().Category) {
    SCOPED_TRACE(category.Name);
    ASSERT_NO_FATAL_FAILURE(click(category.Name));
    expectCentredIn("InnerButtonsPanel", "ItemsPanel", static_cast<int>(category.Item.size()));
  }
  // One entry, then every category.
  ASSERT_NO_FATAL_FAILURE(click("Hats"));
  ASSERT_NO_FATAL_FAILURE(click("InnerButtonsPanel/1"));
  ASSERT_NO_FATAL_FAILURE(click("Ok"));
  expectCentredIn("CartButtonsPanel", "CartPanel/Frame", 1);
  ASSERT_NO_FATAL_FAILURE(click("CartBack"));
  ASSERT_NO_FATAL_FAILURE(fullCart());
  expectCentredIn("CartButtonsPanel", "CartPanel/Frame", static_cast<int>(wardrobe().Category.size()));
}

// The darkest and the lightest swatches, a first visit's "Free" tags, a later visit's prices and
// "Owned", the cart: every label reads and fits, at 1280x720, 900x720 and 1280x500.
TEST_F(WardrobeLayout, EveryLabelReadsAndFitsAtEachWindowShape) {
  const std::vector<float> scales = {desktop::Viewport::fit(1280, 720).scale, desktop::Viewport::fit(900, 720).scale,
                                     desktop::Viewport::fit(1280, 500).scale};
  const auto check = [&](const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(hardToRead(), std::vector<std::string>{});
    for (float scale : scales) EXPECT_EQ(overflowing(scale), std::vector<std::string>{}) << scale;
  };
  for (const auto& category : wardrobe().Category) {
    ASSERT_NO_FATAL_FAILURE(click(category.Name));
    check("first visit, " + category.Name);
  }
  ASSERT_NO_FATAL_FAILURE(fullCart());
  check("first visit's cart");
  ASSERT_NO_FATAL_FAILURE(click("CartBack"));

  secondVisit();
  for (const auto& category : wardrobe().Category) {
    ASSERT_NO_FATAL_FAILURE(click(category.Name));
    check("second visit, " + category.Name);
  }
  ASSERT_NO_FATAL_FAILURE(fullCart());
  check("second visit's cart");
}

}  // namespace
}  // namespace ct::test
