/*
 * Builds the advert overlay once and then makes it mirror the ad simulator's screen state every
 * frame. Awake fetches the simulator and builds the banner layer and the full-screen panel;
 * LateUpdate copies the state into texts, visibility and banner strips, and sets the game's pause
 * flag. The close and skip buttons only tell the simulator, so their effect shows when LateUpdate
 * next reads the state.
 */
#include "game/ads/AdOverlay.h"

#include <cmath>

#include "platform/ads/AdSimulator.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

namespace ct {
namespace {

const Color kPanel{0.06f, 0.06f, 0.09f, 1};
const Color kStrip{0.98f, 0.98f, 0.94f, 1};
const Color kWhite{1, 1, 1, 1};

// Both anchors sit on one point, so sizeDelta is the plain size. Callers that want a stretched
// rectangle set the anchors apart afterwards.
GameObject& rectIn(Engine& engine, GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& object = engine.CreateObject(std::move(name), &parent);
  object.layer = 5;
  auto& r = object.AddComponent<RectTransform>();
  r.anchorMin = r.anchorMax = anchor;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return object;
}

Text& label(Engine& engine, GameObject& parent, std::string name, Vec2 position, Vec2 size, int fontSize, Color color) {
  auto& text = rectIn(engine, parent, std::move(name), {0.5f, 0.5f}, position, size).AddComponent<Text>();
  text.fontSize = fontSize;
  text.color = color;
  return text;
}

GameObject& button(Engine& engine, GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                   std::string caption, std::function<void()> press) {
  GameObject& object = rectIn(engine, parent, std::move(name), anchor, position, size);
  object.AddComponent<Image>().color = {0.92f, 0.92f, 0.92f, 1};
  object.AddComponent<Button>().onClick.AddListener(std::move(press));
  auto& text = label(engine, object, "Text", {0, 0}, size, 26, {0.1f, 0.1f, 0.1f, 1});
  text.text = std::move(caption);
  text.bold = true;
  return object;
}

// Rounds up so that the count reaches 0 only when the time is over: 4.2 shows 5. Negative values
// show 0.
std::string secondsLeft(double seconds) { return std::to_string(static_cast<int>(std::ceil(std::max(seconds, 0.0)))); }

}  // namespace

AdOverlay& AdOverlay::create(Engine& engine) {
  GameObject& root = engine.CreateObject("AdOverlay");
  root.layer = 5;
  root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
  auto& r = root.AddComponent<RectTransform>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  engine.DontDestroyOnLoad(root);
  // The overlay component is added last, so the canvas and the stretched rectangle are already
  // there when its Awake builds the children.
  return root.AddComponent<AdOverlay>();
}

void AdOverlay::Awake() {
  sim_ = engine().services().shared<AdSimulator>();
  build();
}

void AdOverlay::build() {
  Engine& e = engine();
  // Banners first, so the full-screen advert draws over them.
  GameObject& banners = rectIn(e, gameObject(), "AdBanners", {0.5f, 0.5f}, {0, 0}, {0, 0});
  // With the anchors at opposite corners, the zero size from rectIn means no difference from the
  // parent, so the layer fills it.
  auto* area = banners.GetComponent<RectTransform>();
  area->anchorMin = {0, 0};
  area->anchorMax = {1, 1};
  auto& bannerCanvas = banners.AddComponent<Canvas>();
  bannerCanvas.overrideSorting = true;
  bannerCanvas.sortingOrder = kBannerSortingOrder;
  banners_ = &banners;
  GameObject& panel = rectIn(e, gameObject(), "AdFullScreen", {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* r = panel.GetComponent<RectTransform>();
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  panel.AddComponent<Image>().color = kPanel;
  fullScreen_ = &panel;
  network_ = &label(e, panel, "AdNetworkName", {0, 120}, {1000, 90}, 64, kWhite);
  network_->bold = true;
  kind_ = &label(e, panel, "AdKind", {0, 30}, {1000, 60}, 34, {0.8f, 0.85f, 1, 1});
  countdown_ = &label(e, panel, "AdCountdown", {0, -80}, {1000, 60}, 30, kWhite);
  // The buttons capture a plain pointer. It stays valid because sim_ shares ownership for as long
  // as the overlay, the parent of these buttons, exists; without a simulator a press does nothing.
  AdSimulator* sim = sim_.get();
  close_ = &button(e, panel, "AdClose", {1, 1}, {-60, -60}, {80, 80}, "X", [sim] {
    if (sim) sim->screen().close();
  });
  skip_ = &button(e, panel, "AdSkip", {1, 0}, {-120, 70}, {180, 70}, "Skip", [sim] {
    if (sim) sim->screen().skip();
  });
  panel.SetActive(false);
}

// Returns the strip for this banner id and makes it on first use. Place and size given here are
// placeholders that LateUpdate overwrites in the same pass.
GameObject& AdOverlay::bannerStrip(int id) {
  if (auto it = strips_.find(id); it != strips_.end()) return *it->second;
  Engine& e = engine();
  GameObject& strip = rectIn(e, *banners_, "AdBanner" + std::to_string(id), {0, 1}, {0, 0}, {320, 50});
  // Anchor and pivot are both the top left corner, so a banner's position is that of its own top
  // left corner.
  strip.GetComponent<RectTransform>()->pivot = {0, 1};
  strip.AddComponent<Image>().color = kStrip;
  auto& text = label(e, strip, "Text", {0, 0}, {320, 50}, 20, {0.15f, 0.15f, 0.2f, 1});
  // The caption is stretched over the strip, so it follows when LateUpdate changes the strip's
  // size.
  auto* fit = text.gameObject().GetComponent<RectTransform>();
  fit->anchorMin = {0, 0};
  fit->anchorMax = {1, 1};
  fit->sizeDelta = {0, 0};
  strips_.emplace(id, &strip);
  return strip;
}

void AdOverlay::LateUpdate() {
  if (!sim_) return;
  const AdScreen& screen = sim_->screen();
  if (const FullScreenAd* ad = screen.fullScreen()) {
    fullScreen_->SetActive(true);
    const bool rewarded = ad->format == AdFormat::Rewarded;
    network_->text = std::string(networkTitle(ad->network));
    kind_->text = ad->test ? "Test ad" : (rewarded ? "Rewarded video" : "Advertisement");
    // A rewarded video counts down to its reward, other formats to the moment they may be closed.
    // With length 30 and elapsed 12.4, 17.6 remain and the text reads 18 s.
    if (rewarded)
      countdown_->text = ad->ended ? "Reward earned" : "Reward in " + secondsLeft(ad->length - ad->elapsed) + " s";
    else
      countdown_->text = screen.canClose() ? "" : "Close in " + secondsLeft(ad->closeAfter - ad->elapsed) + " s";
    close_->SetActive(screen.canClose());
    skip_->SetActive(screen.canSkip());
  } else {
    fullScreen_->SetActive(false);
  }
  // The screen under a full-screen advert waits for it, from the next frame until it closes.
  GameObject* promotion = fullScreenPromotion.get();
  // Assigned every frame, not just set, so the game resumes by itself once both are gone. A pause
  // that other code puts in this flag is overwritten here too.
  engine().time().paused = screen.fullScreen() || (promotion && promotion->activeInHierarchy());
  // Banners: one strip per banner object, shown while it is loaded and visible.
  for (auto it = strips_.begin(); it != strips_.end();) {
    // Strips whose banner no longer exists go first. The object is destroyed before its entry,
    // which holds the pointer to it, is erased, and erase supplies the next iterator.
    if (!screen.banners().count(it->first)) {
      engine().Destroy(*it->second);
      it = strips_.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& [id, banner] : screen.banners()) {
    GameObject& strip = bannerStrip(id);
    auto* r = strip.GetComponent<RectTransform>();
    // Banner y counts down from the top while the UI's y counts up, hence the sign: y = 100
    // becomes -100.
    r->anchoredPosition = {banner.x, -banner.y};
    r->sizeDelta = {banner.width, banner.height};
    if (auto* text = strip.GetComponentInChildren<Text>())
      text->text = banner.test ? "Test ad: " + std::string(networkTitle(banner.network)) + " banner"
                               : std::string(networkTitle(banner.network)) + " banner";
    // A banner that is hidden or still loading keeps its strip, merely inactive, so showing it
    // again needs no rebuild.
    strip.SetActive(banner.loaded && banner.visible);
  }
}

}  // namespace ct
