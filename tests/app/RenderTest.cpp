/*
 * Draws scenes offscreen and checks the resulting pixels, mostly against colours worked out from
 * the scene's own paints, tints and lights instead of a kept picture. A typical test builds the
 * showcase in the fixture's engine, changes the one thing it is about, calls render() and samples
 * points with at(), which near() compares within a tolerance. Points are in pixels counted from
 * the bottom left. The renderer behind render() is shared by the whole test program, so tests
 * about a renderer's first frame or its going away make their own.
 */
#include <gtest/gtest.h>
#include "runtime/SavedSettings.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "OffscreenSupport.h"
#include "app/desktop/Renderer.h"
#include "ShowcaseScene.h"
#include "content/Scenes.h"
#include "content/UiKit.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/UiGraph.h"
#include "runtime/render/UiPointer.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

struct Rgb {
  int r, g, b;
};

// Rounds to the nearest level instead of truncating, so 0.5 becomes 128; values above 1, as strong
// light can give, are clamped to 255. Alpha is dropped.
Rgb toRgb(Color c) {
  auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {channel(c.r), channel(c.g), channel(c.b)};
}

// Mixes in floats and rounds once at the end, which keeps the expected colour within a level of
// the exact blend. A top of 1.0 at alpha 0.25 over 0.2 gives 0.4, or 102.
Rgb over(Color top, float alpha, Color below) {
  return toRgb({top.r * alpha + below.r * (1 - alpha), top.g * alpha + below.g * (1 - alpha), top.b * alpha + below.b * (1 - alpha), 1});
}

// Fractions are cut off, so a point names the pixel it falls in. There is no bounds check on the
// way to the pixel data: the point must lie inside the picture.
Rgb at(const Picture& p, Vec2 point) {
  const auto* px = pixelAt(p, static_cast<int>(point.x), static_cast<int>(point.y));
  return {px[0], px[1], px[2]};
}

::testing::AssertionResult near(Rgb actual, Rgb expected, int tolerance = 3) {
  // Channels are judged separately: being 3 off in all of them passes at the default tolerance, 4
  // off in one fails.
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << "), wanted ("
                                       << expected.r << ", " << expected.g << ", " << expected.b << ") within "
                                       << tolerance;
}

class Render : public EngineFixture {
 protected:
  Picture render(const UiPointer* pointer = nullptr, int width = 1280, int height = 720) {
    Picture p;
    std::string error;
    EXPECT_TRUE(offscreen().capture(engine(), p, error, pointer, width, height)) << error;
    // A failed capture is recorded but does not stop the test, so a black picture of the right
    // size stands in and the pixel lookups that follow stay in range.
    if (p.empty()) p = Picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    return p;
  }
};

// Within 16 levels a channel, and no more than half a percent of the pixels off by more:
// room for font rasteriser differences, none for a misplaced or missing widget.
TEST_F(Render, TheShowcaseMatchesItsReferencePicture) {
  buildShowcase(engine());
  const Picture frame = render();
  // Half a percent of 1280x720 is 4608 pixels.
  matchesReferencePicture(frame, "app_", "showcase", 0.005);
}

class RenderFill : public Render, public ::testing::WithParamInterface<float> {};

TEST_P(RenderFill, AFilledBarShowsItsFillAmountFromTheLeft) {
  Showcase s = buildShowcase(engine());
  s.bar->fillAmount = GetParam();
  const Picture p = render();
  // The bar's fill should end here. Samples sit 3 px to either side, so smoothing at the edge
  // itself cannot decide the result.
  const float edge = Showcase::kBarOrigin.x + Showcase::kBarWidth * GetParam();
  const float y = Showcase::kBarOrigin.y + Showcase::kBarHeight / 2;
  if (GetParam() > 0) {
    EXPECT_TRUE(near(at(p, {edge - 3, y}), toRgb(Showcase::kBarColor)));
  }
  if (GetParam() < 1) {
    EXPECT_TRUE(near(at(p, {edge + 3, y}), toRgb(Showcase::kBarBack)));
  }
  // The leftmost column tells a fill growing from the left from one growing from the right or the
  // middle.
  EXPECT_TRUE(near(at(p, {Showcase::kBarOrigin.x + 1, y}), toRgb(GetParam() > 0 ? Showcase::kBarColor : Showcase::kBarBack)));
}

// The two ends each skip the side of the edge that would fall outside the bar; 0.25 and 0.6 check
// both sides.
INSTANTIATE_TEST_SUITE_P(Amounts, RenderFill, ::testing::Values(0.0f, 0.25f, 0.6f, 1.0f));

TEST_F(Render, ARadialFillRunsClockwiseFromTheBottom) {
  buildShowcase(engine());
  const Picture p = render();
  const Vec2 c = Showcase::kRadialCentre;
  const Rgb green = toRgb({0.3f, 0.8f, 0.4f, 1});
  // Equal offsets in x and y put each sample in the middle of its quarter, well away from the
  // fill's boundaries.
  EXPECT_TRUE(near(at(p, {c.x - 15, c.y - 15}), green));  // bottom left: the first quarter
  EXPECT_TRUE(near(at(p, {c.x - 15, c.y + 15}), green));
  EXPECT_TRUE(near(at(p, {c.x + 15, c.y + 15}), green));
  // The wide tolerance makes this check stricter, not looser: some channel must be more than 40
  // levels away from the green.
  EXPECT_FALSE(near(at(p, {c.x + 15, c.y - 15}), green, 40));  // the last quarter is left open
}

// The software renderer builds a program's code on its first draw. The first frame of a 3D
// view (before any riding) draws the plain panels' program too, so a plain panel first shown
// mid-ride costs no build; a frame with only texts and no 3D view leaves it for later.
TEST_F(Render, TheFirstFrameOfAThreeDViewMakesThePlainPanelsProgramReady) {
  // The shared renderer may already have drawn plain panels for an earlier test, so only a new one
  // can show the program not yet built.
  desktop::OffscreenRenderer fresh;
  std::string error;
  ASSERT_TRUE(fresh.init(error)) << error;
  GameObject& canvas = ui::canvas(engine(), "Canvas");
  ui::text(engine(), canvas, "Label", {{0.5f, 0.5f}, {0, 0}, {400, 60}}, "loading");
  Picture p;
  ASSERT_TRUE(fresh.capture(engine(), p, error)) << error;
  EXPECT_FALSE(fresh.renderer().plainPanelsReady());
  auto& camera = engine().CreateObject("Main Camera");
  camera.transform().localPosition = {0, 0, -4};
  camera.AddComponent<Camera>();
  CreatePrimitive(engine(), PrimitiveShape::Box, "Box");
  engine().Step(1.0f / 60);
  ASSERT_TRUE(fresh.capture(engine(), p, error)) << error;
  EXPECT_TRUE(fresh.renderer().plainPanelsReady());
  // Getting the panels' program ready must not show up in the statistics, or the count here would
  // be 2.
  EXPECT_EQ(fresh.renderer().counts().uiDrawCalls, 1u) << "the text alone is counted";
}

TEST_F(Render, AnInactivePanelIsNotDrawn) {
  Showcase s = buildShowcase(engine());
  auto magenta = [](const Picture& p) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) n += p.rgba[i] > 200 && p.rgba[i + 1] < 60 && p.rgba[i + 2] > 200;
    return n;
  };
  const Picture hidden = render();
  EXPECT_EQ(magenta(hidden), 0u);
  EXPECT_TRUE(near(at(hidden, Showcase::kHidden), toRgb(Showcase::kFooter)));
  s.hidden->SetActive(true);
  const Picture shown = render();
  EXPECT_TRUE(near(at(shown, Showcase::kHidden), toRgb(Showcase::kHiddenColor)));
  // The count is exact: 240 by 80 is 19200 pixels, so a blended edge, a shift off the screen or
  // anything drawn over the panel would fail it.
  EXPECT_EQ(magenta(shown), 240u * 80u);
}

TEST_F(Render, AButtonThatCannotBeClickedWearsItsDisabledTint) {
  Showcase s = buildShowcase(engine());
  const Vec2 spot{Showcase::kLocked.x - 100, Showcase::kLocked.y + 30};  // clear of the label
  const Color tint = s.locked->colors.disabled;
  // The tint's colour multiplies the button's, while its alpha is used separately below, as the
  // opacity of the result over the footer.
  const Color tinted{Showcase::kLockedColor.r * tint.r, Showcase::kLockedColor.g * tint.g, Showcase::kLockedColor.b * tint.b, 1};
  EXPECT_TRUE(near(at(render(), spot), over(tinted, tint.a, Showcase::kFooter)));
  s.locked->interactable = true;
  EXPECT_TRUE(near(at(render(), spot), toRgb(Showcase::kLockedColor)));
}

TEST_F(Render, AButtonLooksHoveredAndPressedUnderThePointer) {
  Showcase s = buildShowcase(engine());
  const Vec2 spot{Showcase::kPlay.x - 90, Showcase::kPlay.y + 20};
  const Rgb normal = at(render(), spot);
  UiPointer pointer;
  pointer.move(engine(), spot);
  // If the pointer missed the button, the frames below would show its normal look and say nothing
  // about the tints.
  ASSERT_EQ(pointer.hovered(), s.play);
  const Rgb hovered = at(render(&pointer), spot);
  // There is no release, so the button is still held down when the frame is drawn.
  pointer.press(engine(), spot);
  const Rgb pressed = at(render(&pointer), spot);
  const auto& colors = s.play->colors;
  // The expected values scale the pixel rendered without a pointer, so the test need not know the
  // button's own colour: a red of 200 under a 0.9 tint would have to show as 180.
  EXPECT_TRUE(near(hovered, {static_cast<int>(std::lround(normal.r * colors.highlighted.r)),
                             static_cast<int>(std::lround(normal.g * colors.highlighted.g)),
                             static_cast<int>(std::lround(normal.b * colors.highlighted.b))}));
  EXPECT_TRUE(near(pressed, {static_cast<int>(std::lround(normal.r * colors.pressed.r)),
                             static_cast<int>(std::lround(normal.g * colors.pressed.g)),
                             static_cast<int>(std::lround(normal.b * colors.pressed.b))}));
  EXPECT_GT(normal.r, hovered.r);
  EXPECT_GT(hovered.r, pressed.r);
}

TEST_F(Render, TheGroundIsLitByTheSunUnderASkyFadingUpFromTheHorizon) {
  buildShowcase(engine());
  const Camera* camera = Camera::main(engine());
  const Light* sun = engine().Find("Sun")->GetComponent<Light>();
  const Picture p = render();
  // The camera looks 12 degrees down: the horizon is at row 492 from the bottom.
  const Rgb top = at(p, {640, 715}), nearHorizon = at(p, {640, 498});
  const Rgb zenith = toRgb(camera->backgroundColor), horizon = toRgb(camera->horizonColor);
  // The sample is 6 rows above the horizon, where the fade has already begun, hence the wider
  // tolerance.
  EXPECT_TRUE(near(nearHorizon, horizon, 6));
  // The top row need not have reached the zenith colour, only be closer to it than to the
  // horizon's, summed over blue and red.
  EXPECT_LT(std::abs(top.b - zenith.b) + std::abs(top.r - zenith.r), std::abs(top.b - horizon.b) + std::abs(top.r - horizon.r));
  EXPECT_LT(top.r, nearHorizon.r);
  // Ground faces straight up: ambient plus the sun by the sine of its 50 degree elevation.
  const float lit = std::sin(50.0f * 3.14159265f / 180.0f);
  const Color g = camera->groundColor;
  // The sine of 50 degrees is about 0.766, so a ground channel of 0.5 under ambient 0.4 and sun
  // 0.6 would come to 0.5 * (0.4 + 0.46) = 0.43.
  const Color expected{g.r * (sun->ambient.r + sun->color.r * lit), g.g * (sun->ambient.g + sun->color.g * lit),
                       g.b * (sun->ambient.b + sun->color.b * lit), 1};
  EXPECT_TRUE(near(at(p, {640, 20}), toRgb(expected)));
}

// A showroom or menu backdrop: with the ground off, no sky fades in behind it.
TEST_F(Render, WithoutTheGroundTheBackgroundIsOnePlainColour) {
  buildShowcase(engine());
  engine().Find("Canvas")->SetActive(false);
  Camera* camera = Camera::main(engine());
  camera->drawGround = false;
  camera->backgroundColor = {0.2f, 0.26f, 0.4f, 1};
  const Picture p = render();
  // Two rows lie above the horizon at row 492 and two below it, so both a leftover sky fade and a
  // leftover ground would show up.
  for (float y : {715.0f, 498.0f, 360.0f, 20.0f}) EXPECT_TRUE(near(at(p, {60, y}), toRgb(camera->backgroundColor), 1)) << y;
}

TEST_F(Render, PaintingAMaterialRepaintsEveryShapeThatWearsIt) {
  buildShowcase(engine());
  engine().Find("Canvas")->SetActive(false);
  auto* box = engine().Find("Box")->GetComponent<MeshRenderer>();
  auto* sphere = engine().Find("Sphere")->GetComponent<MeshRenderer>();
  sphere->material = box->material;  // the two share one paint
  const Camera* camera = Camera::main(engine());
  // Nothing moves between the two frames, so points worked out once serve for both.
  const Vec3 boxOnScreen = camera->WorldToScreenPoint(box->transform().position() + Vec3{0, 0.45f, 0});
  const Vec3 sphereOnScreen = camera->WorldToScreenPoint(sphere->transform().position());
  const Rgb before = at(render(), {boxOnScreen.x, boxOnScreen.y});
  // Lighting scales the paint, so these checks compare channels with each other instead of
  // expecting exact values.
  EXPECT_GT(before.r, 2 * before.g);  // red
  box->material->color = {0.1f, 0.9f, 0.1f, 1};
  const Picture after = render();
  const Rgb boxNow = at(after, {boxOnScreen.x, boxOnScreen.y});
  // Only the box's material was written to, so a green sphere proves that shapes take their colour
  // from the shared material when drawn, not from a copy kept since the last frame.
  const Rgb sphereNow = at(after, {sphereOnScreen.x, sphereOnScreen.y});
  EXPECT_GT(boxNow.g, 2 * boxNow.r);  // green now
  EXPECT_GT(sphereNow.g, 2 * sphereNow.b);
}

TEST_F(Render, ATopLitSphereIsBrighterAboveThanBelow) {
  buildShowcase(engine());
  engine().Find("Canvas")->SetActive(false);
  engine().Find("Sun")->transform().localRotation = Quat::euler(90, 0, 0);  // straight down
  const Camera* camera = Camera::main(engine());
  const Vec3 centre = engine().Find("Sphere")->transform().position();
  const Vec3 top = camera->WorldToScreenPoint(centre + Vec3{0, 0.5f, -0.3f});
  const Vec3 bottom = camera->WorldToScreenPoint(centre + Vec3{0, -0.45f, -0.3f});
  const Picture p = render();
  // With the sun straight overhead the underside gets no direct light, which has to cost it more
  // than 60 levels of blue.
  EXPECT_GT(at(p, {top.x, top.y}).b, at(p, {bottom.x, bottom.y}).b + 60);
}

// A guide mark reads the same on the side turned from the sun as on the lit one, moving or
// among the town's merged static shapes.
class RenderUnlit : public Render, public ::testing::WithParamInterface<bool> {};

TEST_P(RenderUnlit, AnUnlitShapeShowsItsOwnColourOnEverySide) {
  buildShowcase(engine());
  engine().Find("Canvas")->SetActive(false);
  engine().Find("Sun")->transform().localRotation = Quat::euler(90, 0, 0);  // straight down
  auto* sphere = engine().Find("Sphere")->GetComponent<MeshRenderer>();
  // Static shapes are merged and moving ones are not, so the parameter sends the same sphere down
  // both drawing paths.
  sphere->isStatic = GetParam();
  const Color paint{0.95f, 0.7f, 0.1f, 1};
  sphere->material->color = paint;
  sphere->material->unlit = true;
  const Camera* camera = Camera::main(engine());
  const Vec3 centre = sphere->transform().position();
  const Vec3 top = camera->WorldToScreenPoint(centre + Vec3{0, 0.5f, -0.3f});
  const Vec3 bottom = camera->WorldToScreenPoint(centre + Vec3{0, -0.45f, -0.3f});
  const Picture p = render();
  EXPECT_TRUE(near(at(p, {top.x, top.y}), toRgb(paint)));
  EXPECT_TRUE(near(at(p, {bottom.x, bottom.y}), toRgb(paint)));
  sphere->material->unlit = false;
  // The control: the same point, lit again, must fall below 182 (0.95 is level 242, less 60).
  // Without it, the underside might have matched simply because it was never in shade.
  EXPECT_LT(at(render(), {bottom.x, bottom.y}).r, toRgb(paint).r - 60) << "lit, its underside is in the shade";
}

// Bool() runs the test with false, a moving sphere, and then true, a static one.
INSTANTIATE_TEST_SUITE_P(MovingAndStatic, RenderUnlit, ::testing::Bool());

TEST_F(Render, AWiderFrameKeepsTheGamesPictureCentredBetweenBlackBars) {
  buildShowcase(engine());
  // The height still fits 720, so the picture stays 1280 wide and the spare 320 columns split into
  // bars of 160. Columns 80 and 1520 are the middles of the bars.
  const Picture p = render(nullptr, 1600, 720);
  EXPECT_TRUE(near(at(p, {80, 360}), {0, 0, 0}, 0));
  EXPECT_TRUE(near(at(p, {1520, 360}), {0, 0, 0}, 0));
  // Column 800 here is column 640 of the plain frame, moved right by the left bar.
  EXPECT_TRUE(near(at(p, {160 + 640, 705}), at(render(), {640, 705}), 1));
  EXPECT_TRUE(near(at(p, {160 + Showcase::kHidden.x, Showcase::kHidden.y}), toRgb(Showcase::kFooter)));
}

TEST_F(Render, AScreenshotIsTheFrameAsAPngFile) {
  buildShowcase(engine());
  TempDir out;
  std::string error;
  ASSERT_TRUE(offscreen().screenshot(engine(), out / "frame.png", error)) << error;
  Picture saved;
  ASSERT_TRUE(readPng(out / "frame.png", saved, error)) << error;
  EXPECT_EQ(saved.width, 1280);
  EXPECT_EQ(saved.height, 720);
  // PNG is lossless, so not a single level of difference is allowed. Were the sizes to differ, the
  // share would stay at 1.0 and fail the next check.
  const auto d = comparePictures(saved, render(), 0);
  EXPECT_EQ(d.differingShare, 0.0);
  // The folder was never made, so the write has to fail and give a reason.
  EXPECT_FALSE(offscreen().screenshot(engine(), out / "missing" / "frame.png", error));
  EXPECT_FALSE(error.empty());
}

// Every offscreen renderer of the process shares one EGL display: one going away must not
// take it from the others.
TEST_F(Render, AnotherOffscreenRendererComingAndGoingLeavesThisOneDrawing) {
  buildShowcase(engine());
  const Picture before = render();
  {
    // The inner block destroys this renderer before the shared one draws again; without it, the
    // second frame would be taken while both are alive.
    desktop::OffscreenRenderer other;
    Picture frame;
    std::string error;
    ASSERT_TRUE(other.capture(engine(), frame, error)) << error;
  }
  const auto d = comparePictures(render(), before, 0);
  ASSERT_TRUE(d.error.empty()) << d.error;
  EXPECT_EQ(d.differingShare, 0.0);
}

TEST_F(Render, TheLevelMapShowsTheFirstLevelOpenAndTheSecondLocked) {
  registerScenes(engine(), "LevelSelection");
  engine().settings().SetString("Mode", "Cofee");
  engine().scenes().LoadScene("Boot");
  step(4);
  const Picture p = render();
  keepPicture(p, "levelmap");
  const auto elements = collectUi(engine());
  auto rectOf = [&](const char* name) {
    // The name alone is not enough: the element must also carry a button, so a label or picture of
    // the same name is passed over.
    for (const auto& e : elements)
      if (e.object->name == name && e.button) return e.rect;
    ADD_FAILURE() << "no level button " << name;
    return UiRect{};
  };
  const UiRect first = rectOf("1"), second = rectOf("2");
  const Rgb open = at(p, {first.x + 12, first.y + 12});
  const Rgb locked = at(p, {second.x + 12, second.y + 12});
  EXPECT_GT(open.r, 180);
  EXPECT_LT(open.b, 90);
  // Measured against the open level's blue, since the locked colour is a mix with whatever lies
  // behind it.
  EXPECT_GT(locked.b, open.b + 40);  // the sky shows through the disabled tint
}

}  // namespace
}  // namespace ct::test
