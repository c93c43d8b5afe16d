#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>

#include "OffscreenSupport.h"
#include "TownShowcase.h"
#include "app/desktop/Renderer.h"
#include "app/desktop/ShapeMesh.h"
#include "runtime/GameObject.h"
#include "runtime/render/BlobShadow.h"
#include "runtime/render/Camera.h"
#include "runtime/render/GroundShadows.h"
#include "runtime/render/MergedShapes.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/RenderIndex.h"
#include "content/UiKit.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class TownRender : public EngineFixture {
 protected:
  Picture render() {
    Picture p;
    std::string error;
    EXPECT_TRUE(offscreen().capture(engine(), p, error)) << error;
    if (p.empty()) p = Picture{1280, 720, std::vector<std::uint8_t>(1280u * 720u * 4)};
    return p;
  }
  const desktop::FrameCounts& counts() { return offscreen().renderer().counts(); }

  // A camera at the origin looking along +z, over no ground.
  void camera() {
    GameObject& c = engine().CreateObject("Main Camera");
    c.AddComponent<Camera>().drawGround = false;
  }
  bool redAt(const Picture& p, Vec3 world) {
    const Vec3 s = Camera::main(engine())->WorldToScreenPoint(world);
    const auto* px = pixelAt(p, static_cast<int>(s.x), static_cast<int>(s.y));
    return px[0] > 120 && px[1] < 60 && px[2] < 60;
  }
};

// Within 16 levels a channel, and no more than half a percent of the pixels off by more.
TEST_F(TownRender, TheShowcaseTownMatchesItsReferencePictureInAFewDrawCalls) {
  const TownShowcase town = buildTownShowcase(engine());
  const Picture frame = render();
  keepPicture(frame, "town");
  const auto reference = std::filesystem::path(COURIER_TEST_DATA) / "app_town.png";
  std::string error;
  if (std::getenv("COURIER_UPDATE_REFERENCES")) {
    ASSERT_TRUE(writePng(reference, frame, error)) << error;
  } else {
    Picture expected;
    ASSERT_TRUE(readPng(reference, expected, error)) << error << " (COURIER_UPDATE_REFERENCES=1 writes it)";
    const auto d = comparePictures(frame, expected, 16);
    ASSERT_TRUE(d.error.empty()) << d.error;
    EXPECT_LE(d.differingShare, 0.005) << "worst channel difference " << d.worst;
  }
  if (std::getenv("COURIER_KEEP_PICTURES")) {
    // A second look, close to the van and the courier.
    GameObject* eye = engine().Find("Main Camera");
    eye->transform().localPosition = {4, 2.6f, -6};
    eye->transform().localRotation = Quat::euler(12, -25, 0);
    keepPicture(render(), "town_close");
    eye->transform().localPosition = {-3, 6.5f, -24};
    eye->transform().localRotation = Quat::euler(16, 8, 0);
    render();
  }
  EXPECT_GT(town.staticShapes, 60);
  EXPECT_GT(counts().shapes, 60u);
  // Static blocks of a couple of meshes each, a handful of instanced shapes and the shadows.
  EXPECT_LT(counts().sceneDrawCalls, 30u);
}

// A plain, fully opaque picture over the whole screen hides the 3D view, which is then not
// drawn; one that lets anything through (see-through, or short of an edge) leaves it drawn.
TEST_F(TownRender, AnOpaquePanelOverTheWholeScreenHidesThe3DView) {
  camera();
  MeshRenderer& box = CreatePrimitive(engine(), PrimitiveShape::Box, "Box", nullptr, {0.9f, 0.1f, 0.1f, 1});
  box.transform().localPosition = {0, 0, 10};
  GameObject& canvas = ui::canvas(engine(), "Canvas");
  Image& panel = ui::image(engine(), canvas, "Panel", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, {0.2f, 0.5f, 0.8f, 1});
  const struct {
    Color color;
    Vec2 size;
    bool hidden;
  } cases[] = {{{0.2f, 0.5f, 0.8f, 1}, {1280, 720}, true},
               {{0.2f, 0.5f, 0.8f, 0.9f}, {1280, 720}, false},
               {{0.2f, 0.5f, 0.8f, 1}, {1280, 700}, false}};
  for (const auto& c : cases) {
    panel.color = c.color;
    panel.gameObject().GetComponent<RectTransform>()->sizeDelta = c.size;
    const Picture p = render();
    EXPECT_EQ(counts().shapes, c.hidden ? 0u : 1u) << "alpha " << c.color.a << ", height " << c.size.y;
    const auto* centre = pixelAt(p, 640, 360);
    if (c.hidden) {
      EXPECT_EQ(centre[2], 204) << "the panel's own colour";
    }
  }
}

struct CullCase {
  const char* name;
  Vec3 at;
  bool isStatic;
  bool drawn;
  friend void PrintTo(const CullCase& c, std::ostream* os) { *os << c.name; }
};

class Culling : public TownRender, public ::testing::WithParamInterface<CullCase> {};

TEST_P(Culling, OnlyWhatTheCameraSeesIsDrawn) {
  camera();
  MeshRenderer& box = CreatePrimitive(engine(), PrimitiveShape::Box, "Box", nullptr, {0.9f, 0.1f, 0.1f, 1});
  box.transform().localPosition = GetParam().at;
  box.isStatic = GetParam().isStatic;
  const Picture p = render();
  EXPECT_EQ(counts().shapes, GetParam().drawn ? 1u : 0u);
  if (GetParam().drawn && GetParam().at.x == 0) {
    EXPECT_TRUE(redAt(p, GetParam().at));
  }
}

INSTANTIATE_TEST_SUITE_P(Places, Culling,
                         ::testing::Values(CullCase{"Ahead", {0, 0, 10}, false, true},
                                           CullCase{"AheadStatic", {0, 0, 10}, true, true},
                                           CullCase{"Behind", {0, 0, -10}, false, false},
                                           CullCase{"BehindStatic", {0, 0, -10}, true, false},
                                           CullCase{"FarLeft", {-40, 0, 10}, false, false},
                                           CullCase{"FarLeftStatic", {-40, 0, 10}, true, false},
                                           // Its centre is outside, a corner is in view.
                                           CullCase{"AtTheEdge", {-10.6f, 0, 10}, false, true},
                                           CullCase{"AtTheEdgeStatic", {-10.6f, 0, 10}, true, true},
                                           CullCase{"BeyondTheFarPlane", {0, 0, 1100}, false, false},
                                           CullCase{"BeyondTheFarPlaneStatic", {0, 0, 1100}, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A round shape small on screen is drawn with fewer sides, one under a pixel across not at
// all, whether it is merged into its block or drawn as an instance.
struct DetailCase {
  const char* name;
  float diameter, distance;
  bool isStatic;
  int detail;  // -1: not drawn
  friend void PrintTo(const DetailCase& c, std::ostream* os) { *os << c.name; }
};

class ShapeDetails : public TownRender, public ::testing::WithParamInterface<DetailCase> {};

TEST_P(ShapeDetails, FollowHowLargeTheShapeLooks) {
  camera();
  MeshRenderer& ball = CreatePrimitive(engine(), PrimitiveShape::Sphere, "Ball", nullptr, {0.9f, 0.1f, 0.1f, 1});
  ball.transform().localPosition = {0, 0, GetParam().distance};
  ball.transform().localScale = Vec3{1, 1, 1} * GetParam().diameter;
  ball.isStatic = GetParam().isStatic;
  const Picture p = render();
  const int detail = GetParam().detail;
  EXPECT_EQ(counts().shapes, detail < 0 ? 0u : 1u);
  const std::size_t triangles = detail < 0 ? 0 : desktop::makeShapeMesh(PrimitiveShape::Sphere, detail).indices.size() / 3;
  EXPECT_EQ(counts().triangles, triangles);
  if (detail >= 0) {
    EXPECT_TRUE(redAt(p, ball.transform().localPosition));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShapeDetails,
                         ::testing::Values(DetailCase{"Near", 1.0f, 5, false, 0}, DetailCase{"NearStatic", 1.0f, 5, true, 0},
                                           DetailCase{"Across", 0.6f, 20, false, 1}, DetailCase{"AcrossStatic", 0.6f, 20, true, 1},
                                           DetailCase{"Far", 0.6f, 60, false, 2}, DetailCase{"FarStatic", 0.6f, 60, true, 2},
                                           DetailCase{"UnderAPixel", 0.01f, 30, false, -1},
                                           DetailCase{"UnderAPixelStatic", 0.01f, 30, true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

void markAll(Engine& engine, bool isStatic) {
  for (MeshRenderer* r : RenderIndex::of(engine).meshes()) r->isStatic = isStatic;
}

// Merged blocks are the same shapes in the same places and colours as instances are. (A
// block picks its round shapes' sides by its nearest corner, an instance by itself; with the
// finest kept at every distance both draw the same.)
TEST_F(TownRender, MergedStaticShapesLookLikeTheSameShapesDrawnOneByOne) {
  buildTownShowcase(engine());
  offscreen().renderer().setLodBias(1000);
  markAll(engine(), true);
  const Picture merged = render();
  markAll(engine(), false);
  const Picture single = render();
  offscreen().renderer().setLodBias(1);
  keepPicture(merged, "town_merged");
  keepPicture(single, "town_single");
  const auto d = comparePictures(merged, single, 8);
  ASSERT_TRUE(d.error.empty()) << d.error;
  // A few edge pixels may round the other way; a wrong colour, place or picture is far more.
  EXPECT_LE(d.differingShare, 0.0002) << "worst channel difference " << d.worst;
}

// A static shape that changes shows the change in the next frame, whichever way it changed.
struct ChangeCase {
  const char* name;
  std::function<void(Engine&, MeshRenderer& box, GameObject& lot, GameObject& other)> change;
  Vec3 expectedAt;
  bool leavesItsPlace = true;
  friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class StaticChanges : public TownRender, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(StaticChanges, ShowInTheNextFrame) {
  camera();
  GameObject& lot = engine().CreateObject("Lot");
  lot.transform().localPosition = {-3, 0, 10};
  GameObject& other = engine().CreateObject("Other Lot");
  other.transform().localPosition = {3, 1, 10};
  MeshRenderer& box = CreatePrimitive(engine(), PrimitiveShape::Box, "Box", &lot, {0.9f, 0.1f, 0.1f, 1});
  box.isStatic = true;
  MeshRenderer& neighbour = CreatePrimitive(engine(), PrimitiveShape::Box, "Neighbour", &lot, {0.1f, 0.1f, 0.9f, 1});
  neighbour.transform().localPosition = {0, -2, 0};
  neighbour.isStatic = true;
  EXPECT_TRUE(redAt(render(), {-3, 0, 10}));
  GetParam().change(engine(), box, lot, other);
  const Picture after = render();
  EXPECT_TRUE(redAt(after, GetParam().expectedAt));
  if (GetParam().leavesItsPlace) {
    EXPECT_FALSE(redAt(after, {-3, 0, 10}));
  }
  // The picture is the one a scene built that way from the start would give.
  markAll(engine(), false);
  const auto d = comparePictures(after, render(), 8);
  EXPECT_LE(d.differingShare, 0.001) << "worst channel difference " << d.worst;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StaticChanges,
    ::testing::Values(
        ChangeCase{"Moved", [](Engine&, MeshRenderer& box, GameObject&, GameObject&) { box.transform().localPosition = {2, 1, 0}; },
                   {-1, 1, 10}},
        ChangeCase{"ParentMoved", [](Engine&, MeshRenderer&, GameObject& lot, GameObject&) { lot.transform().localPosition = {2, -1, 10}; },
                   {2, -1, 10}},
        ChangeCase{"Reparented",
                   [](Engine&, MeshRenderer& box, GameObject&, GameObject& other) {
                     box.transform().SetParent(&other.transform(), false);
                   },
                   {3, 1, 10}},
        ChangeCase{"Stretched", [](Engine&, MeshRenderer& box, GameObject&, GameObject&) { box.transform().localScale = {3, 0.5f, 1}; },
                   {-4.2f, 0, 10}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TownRender, AStaticShapeMovedAgainAndAgainReusesItsSquaresPlace) {
  camera();
  MeshRenderer& box = CreatePrimitive(engine(), PrimitiveShape::Box, "Box", nullptr, {0.9f, 0.1f, 0.1f, 1});
  box.isStatic = true;
  MeshRenderer& sphere = CreatePrimitive(engine(), PrimitiveShape::Sphere, "Ball", nullptr, {0.1f, 0.1f, 0.9f, 1});
  sphere.transform().localPosition = {30, 0, 10};
  sphere.isStatic = true;
  render();
  const std::size_t held = counts().blockVertices, merged = counts().blocksMerged;
  ASSERT_GT(held, 0u);
  Picture last;
  for (int i = 0; i < 30; ++i) {
    box.transform().localPosition = {i % 2 == 0 ? -2.0f : 2.0f, 0, 10};
    last = render();
  }
  EXPECT_EQ(counts().blocksMerged, merged + 30);
  EXPECT_EQ(counts().blockVertices, held);
  EXPECT_TRUE(redAt(last, {2, 0, 10}));
  EXPECT_FALSE(redAt(last, {-2, 0, 10}));
}

TEST_F(TownRender, ARepaintedStaticShapeShowsItsNewColour) {
  camera();
  MeshRenderer& box = CreatePrimitive(engine(), PrimitiveShape::Box, "Box", nullptr, {0.1f, 0.9f, 0.1f, 1});
  box.transform().localPosition = {0, 0, 10};
  box.isStatic = true;
  EXPECT_FALSE(redAt(render(), {0, 0, 10}));
  box.material->color = {0.9f, 0.1f, 0.1f, 1};
  EXPECT_TRUE(redAt(render(), {0, 0, 10}));
}

// A picture, red on its left half and blue on its right, scaled twice across a wall: it
// repeats, so red shows again right of the middle, whether the wall is merged or not.
TEST_F(TownRender, ATexturedShapeRepeatsItsPictureAsOftenAsItsScaleSays) {
  camera();
  auto picture = std::make_shared<Picture>();
  picture->width = 64;
  picture->height = 8;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x)
      for (std::uint8_t c : {x < 32 ? std::uint8_t{255} : std::uint8_t{0}, std::uint8_t{0},
                             x < 32 ? std::uint8_t{0} : std::uint8_t{255}, std::uint8_t{255}})
        picture->rgba.push_back(c);
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "halves";
  sprite->picture = picture;
  for (bool merged : {true, false}) {
    SCOPED_TRACE(merged ? "merged" : "instanced");
    MeshRenderer& wall = CreatePrimitive(engine(), PrimitiveShape::Box, "Wall", nullptr, {1, 1, 1, 1});
    wall.transform().localPosition = {0, 0, 10};
    wall.transform().localScale = {4, 4, 0.1f};
    wall.isStatic = merged;
    wall.material->texture = sprite;
    wall.material->textureScale = {2, 1};
    const Picture p = render();
    EXPECT_TRUE(redAt(p, {-1.5f, 0, 9.9f}));
    EXPECT_FALSE(redAt(p, {-0.5f, 0, 9.9f}));
    EXPECT_TRUE(redAt(p, {0.5f, 0, 9.9f}));
    EXPECT_FALSE(redAt(p, {1.5f, 0, 9.9f}));
    engine().DestroyImmediate(wall.gameObject());
  }
}

// Merged blocks leave out the sides turned away from the eye before their corners are worked
// out; every side that faces it still shows: under an awning, beside a wall, past a mirrored
// or turned box, looking every way.
TEST_F(TownRender, AMergedBlockDrawsEverySideThatFacesTheEye) {
  camera();
  struct Piece {
    Vec3 at, scale;
    float turn;
  };
  const Piece pieces[] = {{{0, 2.5f, 6}, {5, 0.2f, 3}, 0},  {{-4, 0, 5}, {0.5f, 4, 6}, 0},   {{4, 0, 9}, {-2, 3, 2}, 0},
                          {{0, -1, 12}, {3, 1, 3}, 45},     {{0, 0, -8}, {4, 4, 1}, 0},      {{7, 1, -3}, {1, 6, 1}, 90},
                          {{-7, 3, -2}, {2, 0.3f, 5}, 20}, {{0, 6, 2}, {3, 0.5f, 3}, 0}};
  for (const Piece& piece : pieces) {
    MeshRenderer& box = CreatePrimitive(engine(), PrimitiveShape::Box, "Box", nullptr, {0.8f, 0.5f, 0.3f, 1});
    box.transform().localPosition = piece.at;
    box.transform().localScale = piece.scale;
    box.transform().localRotation = Quat::euler(0, piece.turn, 0);
  }
  Transform& view = Camera::main(engine())->transform();
  for (float heading : {0.0f, 90.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE(heading);
    view.localRotation = Quat::euler(-20, heading, 0);
    markAll(engine(), true);
    const Picture merged = render();
    markAll(engine(), false);
    const Picture single = render();
    const auto d = comparePictures(merged, single, 8);
    ASSERT_TRUE(d.error.empty()) << d.error;
    EXPECT_LE(d.differingShare, 0.0002) << "worst channel difference " << d.worst;
  }
}

TEST_F(TownRender, AStaticBoxStraightAheadSendsOnlyTheSideItShows) {
  camera();
  MeshRenderer& box = CreatePrimitive(engine(), PrimitiveShape::Box, "Box", nullptr, {0.9f, 0.1f, 0.1f, 1});
  box.transform().localPosition = {0, 0, 10};
  box.isStatic = true;
  EXPECT_TRUE(redAt(render(), {0, 0, 9.5f}));
  EXPECT_EQ(counts().triangles, 2u);
}

// Merged blocks keep their light in their colours; a sun that turns lights them anew, as it
// lights the same box drawn on its own.
TEST_F(TownRender, AMergedBlockIsLitAnewWhenTheSunTurns) {
  camera();
  GameObject& sun = engine().CreateObject("Sun");
  sun.AddComponent<Light>();
  sun.transform().localRotation = Quat::euler(0, 0, 0);  // shining along +z, onto the box's face
  MeshRenderer& box = CreatePrimitive(engine(), PrimitiveShape::Box, "Box", nullptr, {0.9f, 0.9f, 0.9f, 1});
  box.transform().localPosition = {0, 0, 10};
  box.transform().localScale = {4, 4, 1};
  box.isStatic = true;
  auto faceOf = [&](const Picture& p) {
    const Vec3 s = Camera::main(engine())->WorldToScreenPoint({0, 0, 9.5f});
    return static_cast<int>(pixelAt(p, static_cast<int>(s.x), static_cast<int>(s.y))[0]);
  };
  const int facingTheSun = faceOf(render());
  sun.transform().localRotation = Quat::euler(0, 180, 0);  // now from behind the box
  step();
  const int merged = faceOf(render());
  box.isStatic = false;
  step();
  const int single = faceOf(render());
  EXPECT_LT(merged, facingTheSun - 40) << "the face turned from the sun is darker";
  EXPECT_NEAR(merged, single, 2) << "merged and on its own, the box is lit alike";
}

// A slow machine draws the town smaller and stretches it into its place: the same picture,
// softer, in the same frame the UI is drawn whole over.
TEST_F(TownRender, TheTownDrawnAtHalfSizeIsStretchedIntoItsPlace) {
  buildTownShowcase(engine());
  const Picture whole = render();
  offscreen().renderer().setSceneScale(0.5f);
  const Picture half = render();
  offscreen().renderer().setSceneScale(1.0f);
  const Picture again = render();
  keepPicture(half, "town_half_size");
  const auto alike = comparePictures(half, whole, 64);
  ASSERT_TRUE(alike.error.empty()) << alike.error;
  EXPECT_LE(alike.differingShare, 0.03) << "only edges and fine detail differ";
  EXPECT_GT(comparePictures(half, whole, 2).differingShare, 0.01) << "it was drawn at half the size";
  // Exactly half the size: each pixel is doubled both ways, not blended with its neighbours.
  int blended = 0;
  for (int y = 0; y + 1 < half.height; y += 2)
    for (int x = 0; x + 1 < half.width; x += 2)
      for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}})
        if (!std::equal(pixelAt(half, x, y), pixelAt(half, x, y) + 3, pixelAt(half, x + dx, y + dy))) ++blended;
  EXPECT_EQ(blended, 0);
  EXPECT_EQ(comparePictures(again, whole, 0).differingShare, 0.0) << "back to the whole size, the picture is as before";
}

TEST_F(TownRender, ShapesThatGoOrAreHiddenAreNoLongerDrawn) {
  camera();
  GameObject& lot = engine().CreateObject("Lot");
  for (int i = 0; i < 3; ++i) {
    MeshRenderer& box = CreatePrimitive(engine(), PrimitiveShape::Box, "Box" + std::to_string(i), &lot, {0.9f, 0.1f, 0.1f, 1});
    box.transform().localPosition = {static_cast<float>(i) * 2 - 2, 0, 10};
    box.isStatic = i != 1;
  }
  render();
  EXPECT_EQ(counts().shapes, 3u);
  engine().DestroyImmediate(*engine().Find("Box0"));
  render();
  EXPECT_EQ(counts().shapes, 2u);
  engine().Find("Box1")->GetComponent<MeshRenderer>()->setEnabled(false);
  render();
  EXPECT_EQ(counts().shapes, 1u);
  lot.SetActive(false);
  EXPECT_FALSE(redAt(render(), {2, 0, 10}));
  EXPECT_EQ(counts().shapes, 0u);
  lot.SetActive(true);
  step();
  EXPECT_TRUE(redAt(render(), {2, 0, 10}));
  EXPECT_EQ(counts().shapes, 1u);
}

TEST_F(TownRender, ACopyOfAnObjectIsDrawnBesideItsOriginal) {
  camera();
  GameObject& lot = engine().CreateObject("Lot");
  lot.transform().localPosition = {-2, 0, 10};
  MeshRenderer& house = CreatePrimitive(engine(), PrimitiveShape::Box, "House", &lot, {0.9f, 0.1f, 0.1f, 1});
  house.isStatic = true;
  CreatePrimitive(engine(), PrimitiveShape::Roof, "Roof", &lot, {0.9f, 0.1f, 0.1f, 1}).transform().localPosition = {0, 1, 0};
  render();
  EXPECT_EQ(counts().shapes, 2u);
  GameObject& copy = engine().Instantiate(lot);
  copy.transform().localPosition = {2, 0, 10};
  const Picture p = render();
  EXPECT_EQ(counts().shapes, 4u);
  EXPECT_TRUE(redAt(p, {-2, 0, 10}));
  EXPECT_TRUE(redAt(p, {2, 0, 10}));
  engine().DestroyImmediate(lot);
  EXPECT_FALSE(redAt(render(), {-2, 0, 10}));
  EXPECT_EQ(counts().shapes, 2u);
}

// The scene is walked again only when its set of shapes changes, not each frame, nor when
// things move.
TEST_F(TownRender, TheSceneIsNotWalkedAgainWhenOnlyPlacesChange) {
  const TownShowcase town = buildTownShowcase(engine());
  render();
  const std::size_t rebuilds = counts().sceneRebuilds;
  render();
  town.van->transform().localPosition = {1, 0, 6};
  engine().Find("Lot")->transform().localPosition = {-12, 0, -14};
  render();
  EXPECT_EQ(counts().sceneRebuilds, rebuilds);
  CreatePrimitive(engine(), PrimitiveShape::Sphere, "Balloon", town.van, {0.9f, 0.1f, 0.1f, 1});
  render();
  EXPECT_EQ(counts().sceneRebuilds, rebuilds + 1);
}

// A shape that joins or leaves (a puff of dust) walks the scene again, but the town's merged
// squares it is not in are kept, not merged anew; a static shape that joins merges its square.
TEST_F(TownRender, AShapeJoiningKeepsTheMergedSquaresItIsNotIn) {
  const TownShowcase town = buildTownShowcase(engine());
  render();
  const std::size_t merged = counts().blocksMerged, rebuilds = counts().sceneRebuilds;
  ASSERT_GT(merged, 2u);
  MeshRenderer& puff = CreatePrimitive(engine(), PrimitiveShape::Sphere, "Dust", town.van, {0.9f, 0.9f, 0.8f, 0.5f});
  render();
  EXPECT_EQ(counts().sceneRebuilds, rebuilds + 1);
  EXPECT_EQ(counts().blocksMerged, merged);
  engine().DestroyImmediate(puff.gameObject());
  render();
  EXPECT_EQ(counts().sceneRebuilds, rebuilds + 2);
  EXPECT_EQ(counts().blocksMerged, merged);
  MeshRenderer& post = CreatePrimitive(engine(), PrimitiveShape::Cylinder, "Post", nullptr, {0.2f, 0.2f, 0.2f, 1});
  post.transform().localPosition = {2, 0, 8};
  post.isStatic = true;
  render();
  EXPECT_EQ(counts().blocksMerged, merged + 1);
}

// Under a vehicle the ground is darker than beside it; lifted above its fade height the
// shadow is gone.
TEST_F(TownRender, ABlobShadowDarkensTheGroundUnderItsObjectUntilItRises) {
  GameObject& cameraObject = engine().CreateObject("Main Camera");
  cameraObject.transform().localPosition = {0, 10, 0};
  cameraObject.transform().localRotation = Quat::euler(90, 0, 0);
  cameraObject.AddComponent<Camera>();
  GameObject& van = engine().CreateObject("Van");
  van.transform().localPosition = {0, 0.5f, 0};
  auto& blob = van.AddComponent<BlobShadow>();
  blob.radius = 2;
  blob.opacity = 0.6f;
  auto& body = CreatePrimitive(engine(), PrimitiveShape::Box, "Body", &van, {1, 0, 0, 1});
  body.transform().localScale = {0.5f, 0.5f, 0.5f};
  step();
  const Camera* camera = Camera::main(engine());
  const Vec3 under = camera->WorldToScreenPoint({1.0f, 0, 0}), beside = camera->WorldToScreenPoint({4.0f, 0, 0});
  const Picture shadowed = render();
  const auto* dark = pixelAt(shadowed, static_cast<int>(under.x), static_cast<int>(under.y));
  const auto* light = pixelAt(shadowed, static_cast<int>(beside.x), static_cast<int>(beside.y));
  EXPECT_LT(dark[1] + 25, light[1]);
  // Drawn at low quality, the ground keeps no shadow.
  offscreen().renderer().setQuality(0);
  const Picture low = render();
  offscreen().renderer().setQuality(1);
  EXPECT_EQ(pixelAt(low, static_cast<int>(under.x), static_cast<int>(under.y))[1], light[1]);
  van.transform().localPosition = {0, blob.fadeHeight + 1, 0};
  const Picture lifted = render();
  const auto* bare = pixelAt(lifted, static_cast<int>(under.x), static_cast<int>(under.y));
  EXPECT_EQ(bare[1], light[1]);
}

// A still ground shadow is a streak with rounded ends: as dark near the end of its straight
// middle as at its centre (a stretched disc would have faded there), clear beside it and past
// its end, and gone at low quality.
TEST_F(TownRender, AStillGroundShadowIsAStreakWithRoundedEnds) {
  GameObject& cameraObject = engine().CreateObject("Main Camera");
  cameraObject.transform().localPosition = {0, 10, 0};
  cameraObject.transform().localRotation = Quat::euler(90, 0, 0);
  cameraObject.AddComponent<Camera>();
  GameObject& lot = engine().CreateObject("Lot");
  lot.AddComponent<GroundShadows>().patches = {{{0, 0.03f, 0}, 1, 6, 90, 0.6f}};
  step();
  const Camera* camera = Camera::main(engine());
  auto green = [&](const Picture& p, Vec3 at) {
    const Vec3 s = camera->WorldToScreenPoint(at);
    return static_cast<int>(pixelAt(p, static_cast<int>(s.x), static_cast<int>(s.y))[1]);
  };
  const Picture shadowed = render();
  const int ground = green(shadowed, {0, 0, 2});
  const int middle = green(shadowed, {0, 0, 0});
  EXPECT_LT(middle + 40, ground);
  for (float x : {2.4f, -2.4f}) EXPECT_NEAR(green(shadowed, {x, 0, 0}), middle, 6) << "at x " << x;
  EXPECT_EQ(green(shadowed, {0, 0, 0.7f}), ground) << "beside it";
  EXPECT_EQ(green(shadowed, {3.6f, 0, 0}), ground) << "past its end";
  offscreen().renderer().setQuality(0);
  const Picture low = render();
  offscreen().renderer().setQuality(1);
  EXPECT_EQ(green(low, {0, 0, 0}), ground);
}

// The strongest channel of the pixel where the world point shows: 0 red, 1 green, 2 blue, -1
// when none stands out (the background).
int channelAt(const Picture& p, const Camera& eye, Vec3 world) {
  const Vec3 s = eye.WorldToScreenPoint(world);
  const auto* px = pixelAt(p, static_cast<int>(s.x), static_cast<int>(s.y));
  for (int c = 0; c < 3; ++c)
    if (px[c] > 100 && px[c] > 2 * px[(c + 1) % 3] && px[c] > 2 * px[(c + 2) % 3]) return c;
  return -1;
}

// Three boxes side by side in a group's units: a plain one, a turned and stretched one, a plain one.
std::vector<MergedShapes::Part> threeBoxes(Color left, Color middle, Color right) {
  return {{PrimitiveShape::Box, Mat4::translation({-2, 0, 0}), left},
          {PrimitiveShape::Box, Mat4::trs({0, 0, 0}, Quat::euler(0, 30, 0), {1, 1.5f, 1}), middle},
          {PrimitiveShape::Box, Mat4::translation({2, 0, 0}), right}};
}

TEST_F(TownRender, AGroupOfMergedShapesIsOneDrawThatShowsEachPartWhereItsObjectPlacesIt) {
  const Color red{0.9f, 0.1f, 0.1f, 1}, green{0.1f, 0.9f, 0.1f, 1}, blue{0.1f, 0.1f, 0.9f, 1};
  camera();
  const Camera& eye = *Camera::main(engine());
  GameObject& holder = engine().CreateObject("Group");
  holder.transform().localPosition = {0, 0, 10};
  auto& group = holder.AddComponent<MergedShapes>();
  group.setParts(threeBoxes(red, green, blue));
  Picture p = render();
  EXPECT_EQ(counts().sceneDrawCalls, 1u);
  EXPECT_EQ(counts().shapes, 3u);
  EXPECT_EQ(channelAt(p, eye, {-2, 0, 10}), 0);
  EXPECT_EQ(channelAt(p, eye, {0, 0, 10}), 1);
  EXPECT_EQ(channelAt(p, eye, {2, 0, 10}), 2);

  // Moved and turned as a whole: the parts go with it.
  holder.transform().localPosition = {1, 1, 12};
  holder.transform().localRotation = Quat::euler(0, 180, 0);
  p = render();
  EXPECT_EQ(channelAt(p, eye, {3, 1, 12}), 0);
  EXPECT_EQ(channelAt(p, eye, {-1, 1, 12}), 2);
  EXPECT_EQ(channelAt(p, eye, {-2, 0, 10}), -1);
}

TEST_F(TownRender, AGroupOfMergedShapesShowsItsNewPartsAndNothingOnceHidden) {
  const Color red{0.9f, 0.1f, 0.1f, 1}, green{0.1f, 0.9f, 0.1f, 1}, blue{0.1f, 0.1f, 0.9f, 1};
  camera();
  const Camera& eye = *Camera::main(engine());
  GameObject& holder = engine().CreateObject("Group");
  holder.transform().localPosition = {1, 1, 12};
  holder.transform().localRotation = Quat::euler(0, 180, 0);
  auto& group = holder.AddComponent<MergedShapes>();
  group.setParts(threeBoxes(red, green, blue));
  Picture p = render();
  EXPECT_EQ(channelAt(p, eye, {3, 1, 12}), 0);
  group.setParts(threeBoxes(blue, green, red));
  p = render();
  EXPECT_EQ(channelAt(p, eye, {3, 1, 12}), 2);
  holder.SetActive(false);
  p = render();
  EXPECT_EQ(counts().shapes, 0u);
  EXPECT_EQ(channelAt(p, eye, {1, 1, 12}), -1);
}

// More vertices than one chunk holds: each chunk is a draw, and every part still shows.
TEST_F(TownRender, AGroupOfManyMergedShapesIsDrawnInAFewChunks) {
  camera();
  std::vector<MergedShapes::Part> parts;
  for (int i = 0; i < 12; ++i)
    parts.push_back({PrimitiveShape::Sphere, Mat4::trs({static_cast<float>(i - 6) * 0.8f + 0.4f, 0, 0}, {}, {0.6f, 0.6f, 0.6f}),
                     {0.9f, 0.1f, 0.1f, 1}});
  GameObject& holder = engine().CreateObject("Group");
  holder.transform().localPosition = {0, 0, 10};
  auto& group = holder.AddComponent<MergedShapes>();
  group.setParts(parts);
  const Picture p = render();
  EXPECT_EQ(counts().shapes, 12u);
  EXPECT_GT(counts().sceneDrawCalls, 1u);
  EXPECT_LT(counts().sceneDrawCalls, 12u);
  for (const MergedShapes::Part& part : parts) EXPECT_TRUE(redAt(p, part.local.transformPoint({0, 0, 0}) + Vec3{0, 0, 10}));

  // Each step coarser, up to the stand-ins past the coarsest detail: fewer sides round each
  // sphere, every one still there.
  std::size_t finer = counts().triangles;
  for (int steps = 1; steps <= desktop::kStandInDetail; ++steps) {
    SCOPED_TRACE("coarser " + std::to_string(steps));
    group.coarser = steps;
    const Picture coarse = render();
    EXPECT_LT(counts().triangles, finer);
    finer = counts().triangles;
    for (const MergedShapes::Part& part : parts)
      EXPECT_TRUE(redAt(coarse, part.local.transformPoint({0, 0, 0}) + Vec3{0, 0, 10}));
  }
}

TEST_F(TownRender, ASeeThroughGroupOfMergedShapesIsBlendedOverWhatIsBehindIt) {
  camera();
  MeshRenderer& wall = CreatePrimitive(engine(), PrimitiveShape::Box, "Wall", nullptr, {0.1f, 0.1f, 0.9f, 1});
  wall.transform().localPosition = {0, 0, 20};
  wall.transform().localScale = {20, 20, 1};
  GameObject& holder = engine().CreateObject("Group");
  holder.transform().localPosition = {0, 0, 10};
  holder.AddComponent<MergedShapes>().setParts({{PrimitiveShape::Box, Mat4::identity(), {0.9f, 0.1f, 0.1f, 0.5f}}});
  const Picture p = render();
  EXPECT_EQ(counts().sceneDrawCalls, 2u);
  const Vec3 s = Camera::main(engine())->WorldToScreenPoint({0, 0, 10});
  const auto* px = pixelAt(p, static_cast<int>(s.x), static_cast<int>(s.y));
  EXPECT_GT(px[0], 60) << "the group's red";
  EXPECT_GT(px[2], 60) << "the wall's blue through it";
  EXPECT_EQ(channelAt(p, *Camera::main(engine()), {5, 0, 20}), 2) << "the wall beside it";
}

}  // namespace
}  // namespace ct::test
