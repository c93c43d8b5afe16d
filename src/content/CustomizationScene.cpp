/*
 * Builds the wardrobe screen: a showroom with a camera and a rider on a turntable, and over it a
 * canvas of categories, item cards, emotes, a cart and two popups. The builder makes objects and
 * wires them together; the behaviour sits in one Charactercustomization component, which receives
 * pointers to the panels, texts and card patterns. Button handlers either call that component or
 * just hide a window. The component and its category list must exist before the buttons, because
 * the handlers are bound to it and the category column is built from the list.
 */
#include "content/Bind.h"
#include "content/FrontendAssets.h"
#include "content/RiderWardrobe.h"
#include "content/Scenes.h"
#include "content/ShowroomRoom.h"
#include "content/UiKit.h"
#include "content/UiPalette.h"
#include "content/WardrobePictures.h"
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

namespace garage = ui::garagePalette;

constexpr Color kCard{0.86f, 0.89f, 0.96f, 1};
constexpr Color kPlate{0.05f, 0.07f, 0.14f, 0.94f};
constexpr Color kFreeGreen{0.12f, 0.45f, 0.22f, 1};
constexpr Color kEmoteBlue{0.16f, 0.36f, 0.72f, 1};
constexpr Color kHint{0.8f, 0.84f, 0.92f, 1};

// Returns the full-screen shade that holds the frame, the texts and the button, so switching this
// one object shows or hides the whole popup. It starts hidden. The OK handler captures the
// engine's object through a reference, not a local copy, so it stays usable after this function
// returns.
GameObject& popup(Engine& engine, GameObject& parent, const char* name, const char* title, const char* body) {
  GameObject& shade = ui::fill(engine, parent, name);
  ui::onWindowLayer(shade);
  shade.AddComponent<Image>().color = garage::kShade;
  ui::image(engine, shade, "Frame", {{0.5f, 0.5f}, {0, 0}, {560, 320}}, ui::opaque(garage::kPanel), "button");
  ui::text(engine, shade, "Title", {{0.5f, 0.5f}, {0, 100}, {520, 60}}, title, 38, garage::kYellow).bold = true;
  ui::text(engine, shade, "Body", {{0.5f, 0.5f}, {0, 20}, {500, 80}}, body, 26, garage::kWhite);
  Button& ok = ui::button(engine, shade, "Ok", {{0.5f, 0.5f}, {0, -95}, {200, 70}}, "OK", garage::kGreen);
  ok.onClick.AddPersistent(ok, [&shade](Component&) { shade.SetActive(false); });
  shade.SetActive(false);
  return shade;
}

// A label on a plate of its own, so it reads whatever the picture beside it.
Text& plated(Engine& engine, GameObject& parent, const char* name, const ui::Place& place, Color plate, int size,
             Color colour) {
  // The text goes on the same object as the plate, so the two share one rectangle, and the
  // returned label's object is also the plate. The plate ignores raycasts so that a tap on it
  // reaches the card beneath.
  Image& back = ui::image(engine, parent, name, place, plate, "button");
  back.raycastTarget = false;
  auto& label = back.gameObject().AddComponent<Text>();
  label.fontSize = size;
  label.color = colour;
  label.bold = true;
  return label;
}

// An item's card: its price tag first (a coin and the price, or "Owned"), the picture, the
// name, the first visit's "Free" tag, and the frame round the item tried on.
GameObject& itemCard(Engine& engine, GameObject& templates) {
  Button& card = ui::button(engine, templates, "ItemButton", {{0.5f, 0.5f}, {0, 0}, {120, 170}}, "", kCard);
  // The price tag and the later "FreeTag" have the same anchor, offset and size, so one lies
  // exactly over the other. Move or resize them together.
  GameObject& tag = ui::image(engine, card.gameObject(), "PriceTag", {{0.5f, 0}, {0, 19}, {100, 28}}, kPlate, "button")
                        .gameObject();
  ui::image(engine, tag, "Coin", {{0, 0.5f}, {16, 0}, {20, 20}}, garage::kWhite, "coin").raycastTarget = false;
  ui::text(engine, tag, "Price", {{0.5f, 0.5f}, {0, 0}, {100, 28}}, "0", 19, garage::kYellow).bold = true;
  ui::image(engine, card.gameObject(), "Picture", {{0.5f, 1}, {0, -50}, {88, 88}}, garage::kWhite).raycastTarget = false;
  plated(engine, card.gameObject(), "Name", {{0.5f, 1}, {0, -118}, {112, 40}}, kPlate, 15, garage::kWhite);
  plated(engine, card.gameObject(), "FreeTag", {{0.5f, 0}, {0, 19}, {100, 28}}, kFreeGreen, 19, garage::kWhite).text = "Free";
  // The frame is as large as the card, 120 by 170, and would catch taps meant for the button if it
  // took raycasts.
  ui::image(engine, card.gameObject(), "Selected", {{0.5f, 0.5f}, {0, 0}, {120, 170}}, garage::kYellow, "frame").raycastTarget =
      false;
  return card.gameObject();
}

// A cart entry: the picture, the inclusion mark, the price with a coin (or "Owned", "Free") and the name.
GameObject& cartCard(Engine& engine, GameObject& templates) {
  Button& card = ui::button(engine, templates, "CartButton", {{0.5f, 0.5f}, {0, 0}, {130, 196}}, "", kCard);
  ui::image(engine, card.gameObject(), "Picture", {{0.5f, 1}, {0, -54}, {88, 88}}, garage::kWhite).raycastTarget = false;
  // The tick is a child of the mark, so hiding the mark hides both.
  Image& mark = ui::image(engine, card.gameObject(), "Included", {{1, 1}, {-16, -16}, {32, 32}}, kFreeGreen, "knob");
  mark.raycastTarget = false;
  ui::text(engine, mark.gameObject(), "Tick", {{0.5f, 0.5f}, {0, 0}, {32, 32}}, "\u2713", 22, garage::kWhite).bold = true;
  Text& price = plated(engine, card.gameObject(), "Price", {{0.5f, 0}, {0, 20}, {112, 28}}, kPlate, 19, garage::kYellow);
  price.text = "0";
  // The coin hangs on the price's own plate, since the label and the plate are one object; it
  // follows the price when that is moved or hidden.
  ui::image(engine, price.gameObject(), "Coin", {{0, 0.5f}, {16, 0}, {20, 20}}, garage::kWhite, "coin").raycastTarget = false;
  plated(engine, card.gameObject(), "Name", {{0.5f, 1}, {0, -124}, {120, 40}}, kPlate, 15, garage::kWhite);
  return card.gameObject();
}

}  // namespace

void scenes::buildCustomization(Engine& engine) {
  buildShowroomRoom(engine);
  GameObject& cameraObject = engine.CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = {0.2f, 0.26f, 0.4f, 1};
  camera.drawGround = false;
  // Both points have x 0.45, so the camera looks straight along z without turning sideways. The
  // target is 0.53 lower at a distance of 3.3, which tilts the view down by about 9 degrees.
  const Vec3 at{0.45f, 1.15f, -3.3f}, look{0.45f, 0.62f, 0};
  cameraObject.transform().setPosition(at);
  cameraObject.transform().setRotation(lookRotation(look - at));

  GameObject& turntable = engine.CreateObject("Turntable");
  turntable.AddComponent<RotateWithFinger>();
  GameObject& rider = BuildCharacter(engine, CharacterLook{}, CharacterKind::Rider, "Rider", &turntable);
  // The half turn is set on the rider and not on the turntable, so turning the parent adds to it
  // and never overwrites it.
  rider.transform().localRotation = Quat::euler(0, 180, 0);

  GameObject& canvas = ui::canvas(engine, "Canvas");
  GameObject& wardrobeObject = engine.CreateObject("Charactercustomization");
  auto& wardrobe = wardrobeObject.AddComponent<Charactercustomization>();
  // Filled before the loop below, which names a button after each entry and stores that button
  // back into it. Replacing the list later would lose those MainButton pointers.
  wardrobe.Category = riderCategories(engine, rider, assets::wardrobe(), true);
  wardrobe.player_animator = rider.GetComponent<Animator>();

  ui::image(engine, canvas, "TitleBand", {{0.5f, 1}, {0, -50}, {560, 76}}, garage::kPanel, "button");
  ui::text(engine, canvas, "Title", {{0.5f, 1}, {0, -50}, {540, 60}}, "Wardrobe", 44, garage::kYellow).bold = true;
  Button& back = ui::button(engine, canvas, "Back", {{0, 1}, {100, -50}, {160, 64}}, "Back");
  ui::onClick(back, wardrobe, [](Charactercustomization& w) { w.Scene_Call(); });
  ui::image(engine, canvas, "CoinsBox", {{1, 1}, {-150, -50}, {240, 64}}, garage::kPanel, "button");
  ui::image(engine, canvas, "CoinIcon", {{1, 1}, {-235, -50}, {44, 44}}, garage::kWhite, "coin");
  wardrobe.coins = &ui::text(engine, canvas, "coins", {{1, 1}, {-130, -50}, {150, 50}}, "0", 32, garage::kWhite);
  wardrobe.coins->bold = true;

  // Categories down the left, the open category's items beside them.
  GameObject& categories = ui::image(engine, canvas, "Categories", {{0, 0.5f}, {130, -20}, {220, 560}}, garage::kPanel, "button")
                               .gameObject();
  for (std::size_t c = 0; c < wardrobe.Category.size(); ++c) {
    const std::string& name = wardrobe.Category[c].Name;
    // Buttons are 70 high and 84 apart, leaving gaps of 14: the offsets run -50, -134, -218 and so
    // on. The sixth, at -470, still fits the 560-high panel; a seventh, at -554, would run past
    // its lower edge.
    Button& b = ui::button(engine, categories, name, {{0.5f, 1}, {0, -50 - 84.0f * static_cast<float>(c)}, {190, 70}},
                           name, {0.92f, 0.94f, 1, 1});
    // The pointer is captured by value, so each handler keeps its own button after the loop moves
    // on. The same pointer becomes the category's MainButton below.
    GameObject* pressed = &b.gameObject();
    // The cast holds because the target given to AddPersistent is the wardrobe itself.
    b.onClick.AddPersistent(wardrobe, [pressed](Component& w) {
      static_cast<Charactercustomization&>(w).Main_panel_buttons(*pressed);
    });
    wardrobe.Category[c].MainButton = pressed;
  }
  // The open category's items in a row of cards, centred under the rider.
  GameObject& items = ui::image(engine, canvas, "ItemsPanel", {{0.5f, 0}, {0, 115}, {760, 214}}, garage::kPanel, "button")
                          .gameObject();
  wardrobe.PanelText = &ui::text(engine, items, "PanelText", {{0.5f, 1}, {0, -19}, {400, 32}}, "", 24, garage::kYellow);
  wardrobe.PanelText->bold = true;
  GameObject& row = ui::rect(engine, items, "InnerButtonsPanel", {{0.5f, 0}, {0, 94}, {0, 170}});
  // Cards 120 wide in cells of 132 leave gaps of 12. Five cards span 4 * 132 + 120 = 648 and fit
  // the 760-wide panel; six would span 780.
  row.AddComponent<HorizontalLayoutGroup>().cellWidth = 132;
  wardrobe.InnerButtonsPanel = &row;

  GameObject& templates = engine.CreateObject("Templates");
  // Only the parent is switched off, which hides both card patterns without touching their own
  // active state.
  templates.SetActive(false);
  wardrobe.Instantiate_inner_btn = &itemCard(engine, templates);
  wardrobe.Instantiate_cart_btn = &cartCard(engine, templates);

  GameObject& emotes = ui::image(engine, canvas, "Emotes", {{1, 0.5f}, {-85, 40}, {150, 392}}, garage::kPanel, "button")
                           .gameObject();
  const auto emoteList = assets::wardrobeEmotes();
  for (std::size_t e = 0; e < emoteList.size(); ++e) {
    const assets::WardrobeEmote& emote = emoteList[e];
    // The button's object is named after the emote's state while its label shows the readable
    // name. The handler passes on that object, so its name carries the state. Steps of 94 put four
    // buttons at -50 to -332 in the 392-high panel; a fifth, at -426, would fall outside.
    Button& b = ui::button(engine, emotes, emote.state, {{0.5f, 1}, {0, -50 - 94.0f * static_cast<float>(e)}, {126, 84}},
                           "", kEmoteBlue);
    ui::image(engine, b.gameObject(), "Icon", {{0.5f, 1}, {0, -27}, {40, 40}}, garage::kWhite).sprite =
        wardrobePictures::emote(emote.icon);
    Text& label = ui::text(engine, b.gameObject(), "Text", {{0.5f, 0}, {0, 17}, {118, 26}}, emote.name, 20, garage::kWhite);
    label.bold = true;
    GameObject* pressed = &b.gameObject();
    b.onClick.AddPersistent(wardrobe, [pressed](Component& w) { static_cast<Charactercustomization&>(w).Emotes(*pressed); });
  }

  Button& cartOpen = ui::button(engine, canvas, "Ok", {{1, 0}, {-120, 90}, {190, 80}}, "Cart", garage::kGreen);
  GameObject& cart = ui::fill(engine, canvas, "CartPanel");
  ui::onWindowLayer(cart);
  cart.AddComponent<Image>().color = garage::kShade;
  ui::image(engine, cart, "Frame", {{0.5f, 0.5f}, {0, 0}, {900, 480}}, ui::opaque(garage::kPanel), "button");
  ui::text(engine, cart, "Title", {{0.5f, 0.5f}, {0, 200}, {800, 56}}, "Your cart", 40, garage::kYellow).bold = true;
  GameObject& cartRow = ui::rect(engine, cart, "CartButtonsPanel", {{0.5f, 0.5f}, {0, 50}, {0, 196}});
  // Cart cards are 130 wide in cells of 140. Six span 5 * 140 + 130 = 830 inside the 900-wide
  // frame; seven would need 970.
  cartRow.AddComponent<HorizontalLayoutGroup>().cellWidth = 140;
  wardrobe.CartButtonsPanel = &cartRow;
  ui::text(engine, cart, "Hint", {{0.5f, 0.5f}, {0, -70}, {800, 30}}, "Tap an item to leave it out or put it back", 20,
           kHint);
  Text& totalLabel = ui::text(engine, cart, "TotalLabel", {{0.5f, 0.5f}, {-75, -115}, {140, 44}}, "Total:", 30, garage::kWhite);
  // Right-aligned here and left-aligned for the amount, so both texts stay close to the coin
  // between them however long the amount grows.
  totalLabel.alignment = TextAnchor::MiddleRight;
  ui::image(engine, cart, "TotalCoin", {{0.5f, 0.5f}, {20, -115}, {34, 34}}, garage::kWhite, "coin");
  wardrobe.totalprice = &ui::text(engine, cart, "totalprice", {{0.5f, 0.5f}, {112, -115}, {140, 44}}, "Free", 34, garage::kYellow);
  wardrobe.totalprice->alignment = TextAnchor::MiddleLeft;
  wardrobe.totalprice->bold = true;
  Button& buy = ui::button(engine, cart, "Buy", {{0.5f, 0.5f}, {-120, -190}, {200, 70}}, "Buy", garage::kGreen);
  ui::onClick(buy, wardrobe, [](Charactercustomization& w) { w.Buy(); });
  Button& cartBack = ui::button(engine, cart, "CartBack", {{0.5f, 0.5f}, {120, -190}, {200, 70}}, "Close");
  // Closing only hides the panel; nothing is called on the wardrobe.
  cartBack.onClick.AddPersistent(cartBack, [&cart](Component&) { cart.SetActive(false); });
  cart.SetActive(false);
  wardrobe.CartPanel = &cart;
  // The panel is activated first, so Ok() runs while the cart is already active.
  cartOpen.onClick.AddPersistent(wardrobe, [&cart](Component& w) {
    cart.SetActive(true);
    static_cast<Charactercustomization&>(w).Ok();
  });

  wardrobe.WarningPanel = &popup(engine, canvas, "WarningPanel", "Not enough coins", "Deliver more orders to earn coins.");
  wardrobe.successpanel = &popup(engine, canvas, "successpanel", "Looking good!", "Your new outfit is saved.");

  // Entries go from the popups through the cart to the canvas. The canvas contains the others and
  // is active whenever they are, so it belongs last, with the button that leaves the screen. The
  // popups' buttons are given by name because popup() returns only the shade.
  auto& escape = canvas.AddComponent<BackKey>();
  escape.add(*wardrobe.successpanel, "Ok");
  escape.add(*wardrobe.WarningPanel, "Ok");
  escape.add(cart, &cartBack);
  escape.add(canvas, &back);
}

}  // namespace ct
