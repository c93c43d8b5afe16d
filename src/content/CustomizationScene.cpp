#include "content/Bind.h"
#include "content/FrontendAssets.h"
#include "content/RiderWardrobe.h"
#include "content/Scenes.h"
#include "content/ShowroomRoom.h"
#include "content/UiKit.h"
#include "content/UiPalette.h"
#include "game/cameras/RotateWithFinger.h"
#include "game/common/BackKey.h"
#include "game/common/CharacterBuilder.h"
#include "game/frontend/Charactercustomization.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Rotation.h"
#include "runtime/animation/Animator.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutGroup.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

using namespace ui::garagePalette;

GameObject& popup(Engine& engine, GameObject& parent, const char* name, const char* title, const char* body) {
  GameObject& shade = ui::fill(engine, parent, name);
  shade.AddComponent<Image>().color = kShade;
  ui::image(engine, shade, "Frame", {{0.5f, 0.5f}, {0, 0}, {560, 320}}, kPanel, "button");
  ui::text(engine, shade, "Title", {{0.5f, 0.5f}, {0, 100}, {520, 60}}, title, 38, kYellow).bold = true;
  ui::text(engine, shade, "Body", {{0.5f, 0.5f}, {0, 20}, {500, 80}}, body, 26, kWhite);
  Button& ok = ui::button(engine, shade, "Ok", {{0.5f, 0.5f}, {0, -95}, {200, 70}}, "OK", kGreen);
  ok.onClick.AddPersistent(ok, [&shade](Component&) { shade.SetActive(false); });
  shade.SetActive(false);
  return shade;
}

}  // namespace

void scenes::buildCustomization(Engine& engine) {
  buildShowroomRoom(engine);
  GameObject& cameraObject = engine.CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = {0.2f, 0.26f, 0.4f, 1};
  camera.drawGround = false;
  const Vec3 at{0.45f, 1.15f, -3.3f}, look{0.45f, 0.62f, 0};
  cameraObject.transform().setPosition(at);
  cameraObject.transform().setRotation(lookRotation(look - at));

  GameObject& turntable = engine.CreateObject("Turntable");
  turntable.AddComponent<RotateWithFinger>();
  GameObject& rider = BuildCharacter(engine, CharacterLook{}, CharacterKind::Rider, "Rider", &turntable);
  rider.transform().localRotation = Quat::euler(0, 180, 0);

  GameObject& canvas = ui::canvas(engine, "Canvas");
  GameObject& wardrobeObject = engine.CreateObject("Charactercustomization");
  auto& wardrobe = wardrobeObject.AddComponent<Charactercustomization>();
  wardrobe.Category = riderCategories(engine, rider, assets::wardrobe());
  wardrobe.player_animator = rider.GetComponent<Animator>();

  ui::image(engine, canvas, "TitleBand", {{0.5f, 1}, {0, -50}, {560, 76}}, kPanel, "button");
  ui::text(engine, canvas, "Title", {{0.5f, 1}, {0, -50}, {540, 60}}, "Wardrobe", 44, kYellow).bold = true;
  Button& back = ui::button(engine, canvas, "Back", {{0, 1}, {100, -50}, {160, 64}}, "Back");
  ui::onClick(back, wardrobe, [](Charactercustomization& w) { w.Scene_Call(); });
  ui::image(engine, canvas, "CoinsBox", {{1, 1}, {-150, -50}, {240, 64}}, kPanel, "button");
  ui::image(engine, canvas, "CoinIcon", {{1, 1}, {-235, -50}, {44, 44}}, kWhite, "coin");
  wardrobe.coins = &ui::text(engine, canvas, "coins", {{1, 1}, {-130, -50}, {150, 50}}, "0", 32, kWhite);
  wardrobe.coins->bold = true;

  // Categories down the left, the open category's items beside them.
  GameObject& categories = ui::image(engine, canvas, "Categories", {{0, 0.5f}, {130, -20}, {220, 560}}, kPanel, "button")
                               .gameObject();
  for (std::size_t c = 0; c < wardrobe.Category.size(); ++c) {
    const std::string& name = wardrobe.Category[c].Name;
    Button& b = ui::button(engine, categories, name, {{0.5f, 1}, {0, -50 - 84.0f * static_cast<float>(c)}, {190, 70}},
                           name, {0.92f, 0.94f, 1, 1});
    GameObject* pressed = &b.gameObject();
    b.onClick.AddPersistent(wardrobe, [pressed](Component& w) {
      static_cast<Charactercustomization&>(w).Main_panel_buttons(*pressed);
    });
    wardrobe.Category[c].MainButton = pressed;
  }
  GameObject& items = ui::image(engine, canvas, "ItemsPanel", {{0, 0}, {640, 90}, {760, 150}}, kPanel, "button")
                          .gameObject();
  wardrobe.PanelText = &ui::text(engine, items, "PanelText", {{0.5f, 1}, {0, 22}, {400, 40}}, "", 28, kYellow);
  GameObject& row = ui::rect(engine, items, "InnerButtonsPanel", {{0, 0.5f}, {20, 0}, {0, 120}});
  row.GetComponent<RectTransform>()->pivot = {0, 0.5f};
  auto& rowLayout = row.AddComponent<HorizontalLayoutGroup>();
  rowLayout.cellWidth = 124;
  rowLayout.paddingLeft = 62;
  wardrobe.InnerButtonsPanel = &row;

  GameObject& templates = engine.CreateObject("Templates");
  templates.SetActive(false);
  Button& inner = ui::button(engine, templates, "ItemButton", {{0.5f, 0.5f}, {0, 0}, {110, 110}}, "", kWhite);
  GameObject& priceTag = ui::image(engine, inner.gameObject(), "PriceTag", {{0.5f, 0}, {0, 14}, {90, 30}},
                                   {0.05f, 0.07f, 0.14f, 0.85f}, "button").gameObject();
  ui::text(engine, priceTag, "Price", {{0.5f, 0.5f}, {0, 0}, {86, 28}}, "0", 20, kYellow);
  ui::text(engine, inner.gameObject(), "Name", {{0.5f, 1}, {0, -18}, {106, 30}}, "", 15, {0.1f, 0.1f, 0.1f, 1});
  wardrobe.Instantiate_inner_btn = &inner.gameObject();

  Button& cartTemplate = ui::button(engine, templates, "CartButton", {{0.5f, 0.5f}, {0, 0}, {110, 130}}, "",
                                    {0.92f, 0.94f, 1, 1});
  ui::image(engine, cartTemplate.gameObject(), "Picture", {{0.5f, 0.5f}, {0, 12}, {80, 80}}, kWhite, "button")
      .raycastTarget = false;
  ui::image(engine, cartTemplate.gameObject(), "Included", {{1, 1}, {-14, -14}, {30, 30}}, kGreen, "knob")
      .raycastTarget = false;
  ui::text(engine, cartTemplate.gameObject(), "Price", {{0.5f, 0}, {0, 16}, {100, 28}}, "0", 20, {0.1f, 0.1f, 0.1f, 1});
  wardrobe.Instantiate_cart_btn = &cartTemplate.gameObject();

  GameObject& emotes = ui::image(engine, canvas, "Emotes", {{1, 0.5f}, {-70, 40}, {110, 380}}, kPanel, "button")
                           .gameObject();
  for (int e = 1; e <= 4; ++e) {
    Button& b = ui::button(engine, emotes, std::to_string(e), {{0.5f, 1}, {0, -52 - 90.0f * (e - 1)}, {84, 76}},
                           std::to_string(e), kBlue);
    GameObject* pressed = &b.gameObject();
    b.onClick.AddPersistent(wardrobe, [pressed](Component& w) { static_cast<Charactercustomization&>(w).Emotes(*pressed); });
  }

  Button& cartOpen = ui::button(engine, canvas, "Ok", {{1, 0}, {-120, 90}, {190, 80}}, "Cart", kGreen);
  GameObject& cart = ui::fill(engine, canvas, "CartPanel");
  cart.AddComponent<Image>().color = kShade;
  ui::image(engine, cart, "Frame", {{0.5f, 0.5f}, {0, 0}, {900, 440}}, kPanel, "button");
  ui::text(engine, cart, "Title", {{0.5f, 0.5f}, {0, 175}, {800, 56}}, "Your cart", 40, kYellow).bold = true;
  GameObject& cartRow = ui::rect(engine, cart, "CartButtonsPanel", {{0.5f, 0.5f}, {-400, 30}, {0, 130}});
  cartRow.GetComponent<RectTransform>()->pivot = {0, 0.5f};
  auto& cartLayout = cartRow.AddComponent<HorizontalLayoutGroup>();
  cartLayout.cellWidth = 124;
  cartLayout.paddingLeft = 62;
  wardrobe.CartButtonsPanel = &cartRow;
  ui::text(engine, cart, "TotalLabel", {{0.5f, 0.5f}, {-120, -100}, {200, 44}}, "Total:", 30, kWhite);
  wardrobe.totalprice = &ui::text(engine, cart, "totalprice", {{0.5f, 0.5f}, {40, -100}, {200, 44}}, "Free", 34, kYellow);
  Button& buy = ui::button(engine, cart, "Buy", {{0.5f, 0.5f}, {-120, -170}, {200, 70}}, "Buy", kGreen);
  ui::onClick(buy, wardrobe, [](Charactercustomization& w) { w.Buy(); });
  Button& cartBack = ui::button(engine, cart, "CartBack", {{0.5f, 0.5f}, {120, -170}, {200, 70}}, "Close");
  cartBack.onClick.AddPersistent(cartBack, [&cart](Component&) { cart.SetActive(false); });
  cart.SetActive(false);
  wardrobe.CartPanel = &cart;
  cartOpen.onClick.AddPersistent(wardrobe, [&cart](Component& w) {
    cart.SetActive(true);
    static_cast<Charactercustomization&>(w).Ok();
  });

  wardrobe.WarningPanel = &popup(engine, canvas, "WarningPanel", "Not enough coins", "Deliver more orders to earn coins.");
  wardrobe.successpanel = &popup(engine, canvas, "successpanel", "Looking good!", "Your new outfit is saved.");

  auto& escape = canvas.AddComponent<BackKey>();
  escape.add(*wardrobe.successpanel, "Ok");
  escape.add(*wardrobe.WarningPanel, "Ok");
  escape.add(cart, &cartBack);
  escape.add(canvas, &back);
}

}  // namespace ct
