/*
 * Puts the level map scene together in code: a strip of level buttons that scrolls sideways, with
 * a title, the name of the saved mode and a way back. One hidden, locked button serves as the
 * pattern, and the store, LevelManger, receives it together with the strip to fill, the number of
 * levels and the progress file name. The map's look comes from the level map config, while the
 * saved mode decides whether the parking group replaces the config's count and file. The store is
 * built after the strip and the pattern because it is handed both.
 */
#include "content/Assets.h"
#include "content/BikeData.h"
#include "content/Scenes.h"
#include "content/AdsContent.h"
#include "content/Sprites.h"
#include "content/ModeTitles.h"
#include "content/UiKit.h"
#include "game/common/BackKey.h"
#include "game/frontend/LevelMapScroll.h"
#include "game/frontend/Levels.h"
#include "game/progress/LevelManger.h"
#include "game/progress/SavedKeys.h"
#include "game/replay/BestRunBadge.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutGroup.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

const Color kSky{0.36f, 0.68f, 0.89f, 1};
const Color kButton{0.98f, 0.80f, 0.24f, 1};
const Color kStar{1.0f, 0.84f, 0.0f, 1};
const Color kStarEdge{0.35f, 0.18f, 0.02f, 1};
const Color kSlot{0.6f, 0.42f, 0.12f, 1};
const Color kLock{0.25f, 0.25f, 0.3f, 1};
const Color kMarker{0.9f, 0.2f, 0.25f, 1};

// The level button every map button is copied from: locked, no stars, no marker.
GameObject& buildTemplate(Engine& engine, GameObject& holder) {
  Button& button = ui::button(engine, holder, "LevelButton", {{0.5f, 0.5f}, {0, 0}, {120, 120}}, "", kButton);
  GameObject& root = button.gameObject();
  // Everything a won or open level shows starts hidden or disabled, so a copy that nobody updates
  // reads as locked and cannot be pressed.
  button.interactable = false;
  auto& level = root.AddComponent<Levels>();
  level.btn = &button;
  level.LevelNo = &ui::text(engine, root, "LevelNo", {{0.5f, 0.58f}, {0, 0}, {110, 60}}, "", 40);
  level.LevelNo->gameObject().SetActive(false);
  // A won level shows three hollow slots, its stars drawn over them.
  GameObject& slots = ui::rect(engine, root, "StarSlots", {{0.5f, 0.0f}, {0, 27}, {112, 40}});
  for (int i = 0; i < 3; ++i) {
    // The offsets come out as -36, 0 and 36. With pictures 40 wide the row runs from -56 to 56,
    // exactly the 112 of its parent.
    Image& edge = ui::image(engine, slots, "Slot" + std::to_string(i + 1),
                            {{0.5f, 0.5f}, {-36.0f + 36.0f * static_cast<float>(i), 0}, {40, 40}}, kStarEdge, "star");
    // Takes the picture out of pointer hits, leaving the whole face to the level button.
    edge.raycastTarget = false;
    ui::image(engine, edge.gameObject(), "Hollow", {{0.5f, 0.5f}, {0, 0}, {29, 29}}, kSlot, "star").raycastTarget =
        false;
  }
  slots.SetActive(false);
  level.StarSlots = &slots;
  // Each star sits on a dark star a size larger, so it reads on the yellow button.
  for (int i = 0; i < 3; ++i) {
    // Anchor, height, step and sizes repeat those of the slots, so star i covers slot i exactly.
    // Change one loop and the other has to follow.
    Image& outline = ui::image(engine, root, "Star" + std::to_string(i + 1),
                               {{0.5f, 0.0f}, {-36.0f + 36.0f * static_cast<float>(i), 27}, {40, 40}}, kStarEdge, "star");
    outline.raycastTarget = false;
    ui::image(engine, outline.gameObject(), "Fill", {{0.5f, 0.5f}, {0, 0}, {29, 29}}, kStar, "star").raycastTarget =
        false;
    outline.gameObject().SetActive(false);
    // Stars are stored from left to right, and hiding the outline hides its fill too, being its
    // child.
    level.Stars.push_back(&outline.gameObject());
  }
  Image& marker = ui::image(engine, root, "CurrentLevel", {{0.5f, 1.0f}, {0, 12}, {44, 44}}, kMarker, "marker");
  marker.gameObject().SetActive(false);
  level.CurrentLevel = &marker.gameObject();
  level.LockIcon = &ui::image(engine, root, "Lock", {{0.5f, 0.5f}, {0, 0}, {56, 64}}, kLock, "lock").gameObject();
  // The listener gets its target as an argument and captures nothing. A captured reference would
  // still lead to the template's Levels from every copied button.
  button.onClick.AddPersistent(level, [](Component& c) { static_cast<Levels&>(c).Play(); });
  auto& badge = root.AddComponent<replay::BestRunBadge>();
  badge.level = &level;
  badge.label = &ui::text(engine, root, "BestRun", {{0.5f, 0.0f}, {0, -20}, {170, 30}}, "", 20, {1, 1, 1, 1});
  badge.label->gameObject().SetActive(false);
  badge.watch = &ui::button(engine, root, "WatchBest", {{1.0f, 1.0f}, {-6, -6}, {44, 44}}, "\u25B6", {0.55f, 0.8f, 0.95f, 1});
  badge.watch->gameObject().SetActive(false);
  badge.watch->onClick.AddPersistent(badge, [](Component& c) { static_cast<replay::BestRunBadge&>(c).Watch(); });
  return root;
}

}  // namespace

void scenes::buildLevelSelection(Engine& engine) {
  // Entering the map starts over from the group now chosen: an older store steps down.
  if (LevelManger* old = LevelManger::ins.get()) engine.DestroyImmediate(old->gameObject());

  const auto config = assets::levelMap();
  const std::string mode = engine.settings().GetString(keys::Mode);

  GameObject& canvas = ui::canvas(engine, "Canvas");
  ui::image(engine, canvas, "Background", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, kSky);
  ui::text(engine, canvas, "Title", {{0.5f, 0.88f}, {0, 0}, {900, 80}}, "Select a level", 48, {1, 1, 1, 1});
  ui::text(engine, canvas, "ModeLabel", {{0.5f, 0.79f}, {0, 0}, {900, 50}}, "Mode: " + modeTitle(mode), 28, {1, 1, 1, 1});

  GameObject& viewport = ui::rect(engine, canvas, "Viewport", {{0.5f, 0.45f}, {0, 0}, {1280, 360}});
  // The width starts at 0, since how many cells the strip will hold is not settled here.
  GameObject& content = ui::rect(engine, viewport, "Content", {{0.0f, 0.5f}, {0, 0}, {0, 360}});
  // With the pivot on the left the strip grows only to the right. Pivoted at its middle, a strip
  // 2000 wide would begin 1000 left of the viewport.
  content.GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
  auto& layout = content.AddComponent<HorizontalLayoutGroup>();
  layout.cellWidth = config.cellWidth;
  layout.paddingLeft = 30;
  layout.zigzag = config.zigzag;
  layout.zigzagHeight = config.zigzagHeight;

  // An inactive parent keeps the pattern button off the screen without switching the button itself
  // off, so a copy placed under the strip is not hidden.
  GameObject& templates = engine.CreateObject("Templates");
  templates.SetActive(false);
  GameObject& iconTemplate = buildTemplate(engine, templates);
  adscontent::attachLevelMapAdTriggers(engine, canvas, *iconTemplate.GetComponent<Button>());

  // The store lives on its own root object so that it can outlast the map into the level.
  GameObject& storeObject = engine.CreateObject("LevelManger");
  // The scroll component sits on the store's object, not on the viewport, and knows the strip only
  // by this pointer.
  storeObject.AddComponent<ScrollRect>().content = &content;
  auto& store = storeObject.AddComponent<LevelManger>();
  store.cofee_free = config.cofee_free;
  store.Stuntslevels = config.Stuntslevels;
  store.TotalLevels = config.TotalLevels;
  store.filename = config.filename;
  // The parking levels keep a progress group of their own, configured as other modes are.
  if (mode == keys::mode::Parking) {
    store.TotalLevels = static_cast<int>(assets::parking().levels.size());
    store.filename = std::string(keys::mode::Parking);
  }
  // The same config value went to the layout above, so the store and the layout agree on the
  // zigzag.
  store.zigzag = config.zigzag;
  store.icons = config.icons;
  // The pictures are only read when their layout is in use.
  if (config.icons)
    for (const auto& name : config.icon) store.icon.push_back(sprites::named(name));
  store.offset = config.offset;
  store.parentFirst = &content;
  store.IconTemplate = &iconTemplate;

  // This one belongs to the canvas, so it goes away with the map even when the store lives on.
  auto& bringIntoView = canvas.AddComponent<LevelMapScroll>();
  bringIntoView.layout = &layout;
  bringIntoView.viewport = viewport.GetComponent<RectTransform>();

  Button& back = ui::button(engine, canvas, "BackButton", {{0.0f, 1.0f}, {110, -60}, {180, 70}}, "Back");
  // Back is answered by the store, and the back key is tied to this same button, so both ways out
  // run the same code.
  back.onClick.AddPersistent(store, [](Component& c) { static_cast<LevelManger&>(c).MainMenu(); });
  canvas.AddComponent<BackKey>().add(canvas, &back);
}

}  // namespace ct
