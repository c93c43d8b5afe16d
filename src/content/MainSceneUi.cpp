/*
 * Builds the level's HUD, windows, phone, fader and keyboard shortcuts, and stores pointers to
 * them in the GameManager. A click travels from a button's onClick to GameManager, mostly as a
 * string given to Panel_Buttons, and the manager reaches the texts and windows through the fields
 * set here. Two small behaviours follow state on each late update: one turns the fader's animation
 * into opacity, the other writes the order count. The windows start hidden, and the result hooks
 * and shortcuts are attached last because they need the finished buttons.
 */
#include "content/MainSceneUi.h"

#include <algorithm>
#include <string>

#include "content/AdsContent.h"
#include "content/UiKit.h"
#include "content/UiPalette.h"
#include "game/gameplay/FaderPanel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelKeys.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/animation/Animator.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

const Color kWindow{0.1f, 0.16f, 0.28f, 0.92f};
const Color kShade{0.03f, 0.05f, 0.1f, 0.55f};
const Color kGold{1.0f, 0.82f, 0.2f, 1};

// The fader's picture follows its animator: "FadeIn" darkens, "Fadeout" clears.
class FadeImage : public Behaviour<FadeImage> {
 public:
  Animator* animator = nullptr;
  Image* image = nullptr;
  void LateUpdate() override {
    if (!animator || !image) return;
    // normalizedTime can pass 1 once a state has run its length, so it is capped before it becomes
    // an opacity. A quarter of the way in, FadeIn gives 0.25 and any other state gives 0.75.
    const float t = std::min(animator->normalizedTime(), 1.0f);
    image->color.a = animator->currentState() == "FadeIn" ? t : 1 - t;
  }
  // A copy must follow its own animator and image, so both pointers are translated through the
  // clone map.
  void Remap(const CloneMap& map) override {
    animator = map.map(animator);
    image = map.map(image);
  }
};

// The HUD's order count reads delivered over total ("0/2", "1/2", "2/2"); the controller's own
// counters below it stay the numbers it parses, kept but not drawn.
class OrdersCount : public Behaviour<OrdersCount> {
 public:
  GameManager* gm = nullptr;
  Text* shown = nullptr;
  void LateUpdate() override {
    if (!gm || !shown) return;
    const int total = gm->deliveries();
    // The clamp keeps the shown count within 0 and total: 3 delivered of 2 still reads 2/2. The
    // total must not be negative, since clamp requires its lower bound not to exceed its upper.
    shown->text = std::to_string(std::clamp(gm->ok_deliveries, 0, total)) + "/" + std::to_string(total);
  }
  void Remap(const CloneMap& map) override {
    gm = map.map(gm);
    shown = map.map(shown);
  }
};

// A window dims the whole screen under it, the HUD and any advert strip too, and takes the
// touches meant for what it covers.
GameObject& window(Engine& engine, GameObject& canvas, const std::string& name, Vec2 size, bool active = false) {
  GameObject& w = ui::rect(engine, canvas, name, {{0.5f, 0.5f}, {0, 0}, size});
  ui::onWindowLayer(w);
  // The shade is centred on the window but measures 2560 by 1440, twice the 1280 by 720 layout, so
  // it reaches past the window's own rectangle to the screen edges. It is made before the frame so
  // that the frame is drawn over it.
  ui::image(engine, w, "Shade", {{0.5f, 0.5f}, {0, 0}, {2 * 1280, 2 * 720}}, kShade);
  ui::image(engine, w, "Frame", {{0.5f, 0.5f}, {0, 0}, size}, ui::opaque(kWindow));
  w.SetActive(active);
  return w;
}

// Positions are offsets from the parent's centre with y upwards, so in a 520 high window a title
// at 215 sits 45 below the top edge.
Text& label(Engine& engine, GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text,
            int fontSize = 28, Color color = ui::kWhite) {
  return ui::text(engine, parent, name, {{0.5f, 0.5f}, at, size}, text, fontSize, color);
}

// One string serves as the object's name, its caption and the command sent to Panel_Buttons, so
// changing the caption here also changes the command. The lambda copies the string because the
// parameter is gone by the time of a click.
Button& command(Engine& engine, GameObject& parent, GameManager& gm, const std::string& name, Vec2 at,
                Color color = {0.95f, 0.75f, 0.2f, 1}) {
  Button& b = ui::button(engine, parent, name, {{0.5f, 0.5f}, at, {200, 70}}, name, color);
  b.onClick.AddPersistent(gm, [name](Component& c) { static_cast<GameManager&>(c).Panel_Buttons(name); });
  return b;
}

}  // namespace

void buildLevelUi(Engine& engine, GameManager& gm) {
  GameObject& canvas = ui::canvas(engine, "Canvas");

  // HUD
  Image& timer = ui::image(engine, canvas, "TimerPanel", {{0.5f, 1}, {0, -50}, {220, 70}}, {0, 0, 0, 0.55f});
  gm.TimerPanel = &timer.gameObject();
  gm.displayMinutes = &ui::text(engine, timer.gameObject(), "displayMinutes", {{0.5f, 0.5f}, {-30, 0}, {70, 60}}, "00",
                                44, ui::kWhite)
                           .gameObject();
  gm.displaySeconds = &ui::text(engine, timer.gameObject(), "displaySeconds", {{0.5f, 0.5f}, {35, 0}, {80, 60}}, ":00",
                                44, ui::kWhite)
                           .gameObject();
  Image& deliveries = ui::image(engine, canvas, "Deliveries_Panel", {{0, 1}, {130, -50}, {220, 70}}, {0, 0, 0, 0.55f});
  gm.Deliveries_Panel = &deliveries.gameObject();
  label(engine, deliveries.gameObject(), "Label", {-40, 0}, {120, 50}, "Orders", 24);
  gm.remaining_deliveries = &label(engine, deliveries.gameObject(), "remaining_deliveries", {35, 0}, {40, 50}, "0", 36, kGold);
  gm.deliveries_text_val = &label(engine, deliveries.gameObject(), "deliveries_text_val", {75, 0}, {50, 50}, "/0", 30);
  gm.remaining_deliveries->setEnabled(false);
  gm.deliveries_text_val->setEnabled(false);
  // The counter reads gm afresh on each late update, so nothing has to notify it of a delivery.
  auto& count = deliveries.gameObject().AddComponent<OrdersCount>();
  count.gm = &gm;
  count.shown = &label(engine, deliveries.gameObject(), "OrdersCount", {55, 0}, {100, 50}, "0/0", 34, kGold);
  Image& score = ui::image(engine, canvas, "ScorePanelValue", {{0, 1}, {130, -125}, {160, 50}}, {0, 0, 0, 0.4f});
  label(engine, score.gameObject(), "Text", {0, 0}, {150, 40}, "0", 28, kGold);
  gm.ScorePanelValue = &score.gameObject();
  Image& meter = ui::image(engine, canvas, "Techmeter", {{1, 1}, {-120, -145}, {180, 90}}, {0, 0, 0, 0.55f});
  label(engine, meter.gameObject(), "Speed", {0, 10}, {160, 50}, "0", 44, ui::kWhite);
  label(engine, meter.gameObject(), "Unit", {0, -28}, {160, 30}, "km/h", 20, kGold);
  gm.Techmeter = &meter.gameObject();
  // Wired by hand because the caption II differs from the command; command() would send the
  // caption.
  Button& pause = ui::button(engine, canvas, "Pause", {{1, 1}, {-70, -50}, {100, 70}}, "II");
  pause.onClick.AddPersistent(gm, [](Component& c) { static_cast<GameManager&>(c).Panel_Buttons("Pause"); });
  gm.PauseBtn = &pause.gameObject();
  Image& hurry = ui::image(engine, canvas, "Time_short_panel", {{0.5f, 1}, {0, -120}, {520, 50}}, {0.8f, 0.1f, 0.1f, 0.85f});
  label(engine, hurry.gameObject(), "Text", {0, 0}, {500, 44}, "Hurry up! Time is running out!", 26);
  hurry.gameObject().SetActive(false);
  gm.Time_short_panel = &hurry.gameObject();
  // Two bare rectangles that hold the places for the touch controls. buildMainScene dereferences
  // both fields and destroys the objects, so they must be set here.
  gm.canvasBikeControl = &ui::rect(engine, canvas, "canvasBikeControl", {{0.5f, 0}, {0, 110}, {1280, 220}});
  gm.canvasVehicleControl = &ui::rect(engine, canvas, "canvasVehicleControl", {{0.5f, 0}, {0, 110}, {1280, 220}});

  // The phone that rings after the opening fade.
  GameObject& phone = window(engine, canvas, "StartPhone", {360, 300});
  label(engine, phone, "Caller", {0, 90}, {340, 50}, "Incoming order...", 30, kGold);
  label(engine, phone, "Ring", {0, 25}, {340, 60}, "RING RING", 40);
  Button& answer = ui::button(engine, phone, "Answer", {{0.5f, 0.5f}, {0, -80}, {220, 70}}, "Answer", {0.3f, 0.8f, 0.35f, 1});
  // The phone is dismissed before the instructions begin, and the coroutine is started on the
  // manager, so it does not hang on the window being closed.
  answer.onClick.AddPersistent(gm, [](Component& c) {
    auto& manager = static_cast<GameManager&>(c);
    manager.destroy_phone();
    manager.Instruction_panel_on_off(true);
    manager.StartCoroutine(manager.Instructions());
  });
  gm.StartPhone = &phone;

  // Briefing: the order, the reply and the typed instructions.
  GameObject& startUp = window(engine, canvas, "StartUpPanel", {900, 520});
  label(engine, startUp, "Title", {0, 215}, {860, 50}, "New order!", 40, kGold);
  gm.customer_text_val = &label(engine, startUp, "customer_text_val", {0, 130}, {840, 90}, "", 26);
  gm.owner_reply_val = &label(engine, startUp, "owner_reply_val", {0, 50}, {840, 60}, "", 26, {0.7f, 0.9f, 1, 1});
  gm.StartUpPanelVal = &label(engine, startUp, "StartUpPanelVal", {0, -50}, {840, 110}, "", 24);
  Button& start = ui::button(engine, startUp, "Start", {{0.5f, 0.5f}, {0, -200}, {220, 70}}, "Start", {0.3f, 0.8f, 0.35f, 1});
  // Two steps, so command() does not fit: the manager first handles Start and only then begins the
  // count-down coroutine.
  start.onClick.AddPersistent(gm, [](Component& c) {
    auto& manager = static_cast<GameManager&>(c);
    manager.Panel_Buttons("Start");
    manager.StartCoroutine(manager.count_down());
  });
  gm.StartUpPanel = &startUp;

  GameObject& instruction = window(engine, canvas, "Instruction_panel", {760, 300});
  gm.Instruction_panel_val = &label(engine, instruction, "Instruction_panel_val", {0, 40}, {720, 120}, "", 28);
  Button& ok = command(engine, instruction, gm, "Ok", {0, -90}, {0.3f, 0.8f, 0.35f, 1});
  gm.Instruction_panel = &instruction;

  GameObject& paused = window(engine, canvas, "LevelPausePanel", {600, 400});
  label(engine, paused, "Title", {0, 140}, {560, 60}, "Paused", 44, kGold);
  Button& resume = command(engine, paused, gm, "Resume", {0, 40}, {0.3f, 0.8f, 0.35f, 1});
  command(engine, paused, gm, "Restart", {0, -50});
  command(engine, paused, gm, "Home", {0, -140});
  gm.LevelPausePanel = &paused;

  // Rows from the top: title, star slots, the three amounts, "Watch best run" (added with the
  // run extras, on its own row) and the commands.
  GameObject& done = window(engine, canvas, "LevelCompletionPanel", {820, 620});
  label(engine, done, "Title", {0, 260}, {780, 60}, "Delivered!", 48, kGold);
  // Three slots, centred, always drawn; an earned star lights its slot.
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    // i of 0, 1 and 2 gives x of -130, 0 and 130, and at 110 wide the slots are 20 apart. The star
    // is a child of its slot with the same size, so it covers the slot when shown, and uistars
    // runs from left to right.
    Image& slot = ui::image(engine, done, "StarSlot" + n, {{0.5f, 0.5f}, {-130.0f + 130 * i, 160}, {110, 110}},
                            {0.32f, 0.4f, 0.58f, 0.7f}, "star");
    slot.raycastTarget = false;
    Image& star = ui::image(engine, slot.gameObject(), "Star" + n, {{0.5f, 0.5f}, {0, 0}, {110, 110}}, kGold, "star");
    star.raycastTarget = false;
    gm.uistars.push_back(&star.gameObject());
  }
  label(engine, done, "CoinsLabel", {-120, 55}, {300, 44}, "Level coins", 28);
  gm.levelUpCoins = &label(engine, done, "levelUpCoins", {130, 55}, {200, 44}, "0", 34, kGold);
  label(engine, done, "TotalLabel", {-120, 0}, {300, 44}, "Total score", 28);
  gm.totalScoreUp = &label(engine, done, "totalScoreUp", {130, 0}, {200, 44}, "0", 34, kGold);
  label(engine, done, "PickupsLabel", {-120, -55}, {300, 44}, "Pickups", 28);
  gm.CompletionScorevalue = &label(engine, done, "CompletionScorevalue", {130, -55}, {200, 44}, "0", 34);
  // The last amount ends at -77 and these buttons begin at -185, which leaves 108 units free for
  // the row added later. Next is kept in a variable for the result hook and the Enter key.
  Button& next = command(engine, done, gm, "Next", {230, -220}, {0.3f, 0.8f, 0.35f, 1});
  command(engine, done, gm, "Restart", {0, -220});
  command(engine, done, gm, "Home", {-230, -220});
  gm.LevelCompletionPanel = &done;

  GameObject& failed = window(engine, canvas, "LevelFailWindow", {720, 460});
  label(engine, failed, "Title", {0, 170}, {680, 60}, "Time is up!", 48, {1, 0.45f, 0.4f, 1});
  label(engine, failed, "CoinsLabel", {-110, 60}, {300, 44}, "Level coins", 28);
  gm.levelFailScore = &label(engine, failed, "levelFailScore", {130, 60}, {200, 44}, "0", 34, kGold);
  label(engine, failed, "TotalLabel", {-110, 0}, {300, 44}, "Total score", 28);
  gm.totalScoreFail = &label(engine, failed, "totalScoreFail", {130, 0}, {200, 44}, "0", 34, kGold);
  Button& retry = command(engine, failed, gm, "Restart", {-120, -150});
  command(engine, failed, gm, "Home", {120, -150});
  gm.LevelFailWindow = &failed;

  // The fader covers everything, the windows too; its fades end in the event that hides it.
  GameObject& fader = ui::fill(engine, canvas, "faderpanel");
  // The sorting order is five above that of the windows, so sharing their canvas does not put the
  // fader under them.
  ui::onWindowLayer(fader, ui::kWindowSortingOrder + 5);
  auto& black = fader.AddComponent<Image>();
  black.color = {0, 0, 0, 1};
  // The picture may lie in front while clear, so it must let touches through to the windows.
  black.raycastTarget = false;
  auto& fades = fader.AddComponent<Animator>();
  fades.AddState({"Fadeout", 1, false, 1, "", {{1, "Fader_Panel"}}});
  // FadeImage compares the state's name with FadeIn, so renaming it here alone would make the
  // darkening fade run as a clearing one.
  fades.AddState({"FadeIn", 1, false, 1, "", {{1, "Fader_Panel"}}});
  fader.AddComponent<FaderPanel>();
  auto& follow = fader.AddComponent<FadeImage>();
  follow.animator = &fades;
  follow.image = &black;
  gm.faderpanel = &fader;
  gm.faderanimator = &fades;

  // Both windows and their Next and Restart buttons are passed by address, so this has to come
  // after they are built.
  adscontent::attachResultWindowAdTriggers(engine, &done, &next, &failed, &retry);

  // Each row below pairs a window with the button that answers it from the keyboard: Start for the
  // briefing, Next for a delivery, Restart for a failure.
  auto& keys = canvas.AddComponent<LevelKeys>();
  // The pause window opens over the instruction panel, the only window it can cover.
  keys.enter = {{&paused, &resume, false}, {&phone, &answer},   {&startUp, &start},
                {&instruction, &ok, false}, {&done, &next}, {&failed, &retry}};
  keys.pause = &pause;
  keys.resume = &resume;
}

}  // namespace ct
