/*
 * Paints the wardrobe item pictures and emote icons from shape formulas and keeps each finished
 * one in a static map. A request becomes a key; on a miss a fresh square canvas goes to drawItem
 * or drawIcon, which choose the drawing by name, and painted wraps the result as a sprite. Shapes
 * are functions from a point to a distance, negative inside: either joins two, both keeps their
 * overlap. Y grows downward and later shapes cover earlier ones, so the order of calls is part of
 * each drawing.
 */
#include "content/WardrobePictures.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "content/ShapePainter.h"

namespace ct::wardrobePictures {
namespace {

using namespace painter;
using painter::Canvas;  // not the UI's

constexpr int kItemSize = 128, kIconSize = 64;
constexpr float kRim = 3.5f;
const Color kWhite{1, 1, 1, 1};
const Color kLens{0.1f, 0.12f, 0.16f, 1};
const Color kNone{0.55f, 0.58f, 0.66f, 1};

// The garment's weave as a brightness: stripes across, checks, or plain.
float patternAt(const std::string& pattern, Vec2 p) {
  // Cutting the quotient to a whole number gives the band's index, and even bands keep full
  // brightness. At y = 20, 20 / 14 gives band 1, so the colour drops to 0.6.
  if (pattern == "stripes") return static_cast<int>(p.y / 14) % 2 == 0 ? 1.0f : 0.6f;
  if (pattern == "checks") return (static_cast<int>(p.x / 18) + static_cast<int>(p.y / 18)) % 2 == 0 ? 1.0f : 0.62f;
  return 1.0f;
}

// Lit from above: a little brighter at the top of the picture.
Color lit(Color c, Vec2 p) { return scaled(c, 1.08f - 0.22f * p.y / kItemSize); }

Color rimOf(Color c) { return scaled(c, 0.45f); }

// A canvas together with the look being painted on it. The canvas is held by reference, so an Item
// must not outlive the drawItem call that made it.
struct Item {
  Canvas& canvas;
  Color colour;
  std::string pattern;

  // The fill is worked out point by point, weave first and then the light from above. Shapes drawn
  // through plain skip the weave.
  void part(const Distance& shape, Color c) {
    canvas.outlined(shape, [c, this](Vec2 p) { return lit(scaled(c, patternAt(pattern, p)), p); }, rimOf(c), kRim);
  }
  void plain(const Distance& shape, Color c) {
    canvas.outlined(shape, [c](Vec2 p) { return lit(c, p); }, rimOf(c), kRim);
  }
  void line(const Distance& shape) { canvas.fill(shape, rimOf(colour)); }
};

void shirt(Item& it) {
  const std::vector<Vec2> body{{42, 16}, {54, 14}, {64, 24}, {74, 14},  {86, 16}, {116, 38}, {104, 60},
                               {92, 52}, {92, 114}, {36, 114}, {36, 52}, {24, 60}, {12, 38}};
  it.part([&](Vec2 p) { return polygon(p, body); }, it.colour);
  // The term 15 - p.y is negative below y = 15, so only the lower arc of the collar ring remains.
  it.line([](Vec2 p) { return both(ring(p, {64, 10}, 15, 2), 15 - p.y); });
  it.line([](Vec2 p) { return capsule(p, {36, 54}, {36, 110}, 1.2f); });
  it.line([](Vec2 p) { return capsule(p, {92, 54}, {92, 110}, 1.2f); });
}

void trousers(Item& it) {
  const std::vector<Vec2> legs{{34, 14}, {94, 14}, {100, 116}, {70, 116}, {64, 54}, {58, 116}, {28, 116}};
  it.part([&](Vec2 p) { return polygon(p, legs); }, it.colour);
  it.plain([](Vec2 p) { return roundedBox(p, {64, 20}, {31, 7}, 2); }, scaled(it.colour, 0.8f));
  it.line([](Vec2 p) { return capsule(p, {42, 30}, {50, 42}, 1.3f); });
  it.line([](Vec2 p) { return capsule(p, {86, 30}, {78, 42}, 1.3f); });
}

void gloves(Item& it) {
  it.part(
      [](Vec2 p) {
        // Palm, fingers and thumb are joined into one distance before painting. Painted one by
        // one, each finger would get its own rim across the palm.
        float d = roundedBox(p, {64, 74}, {26, 26}, 12);
        d = either(d, capsule(p, {45, 54}, {43, 26}, 8));
        d = either(d, capsule(p, {57, 50}, {57, 16}, 8.5f));
        d = either(d, capsule(p, {71, 50}, {72, 18}, 8.5f));
        d = either(d, capsule(p, {84, 56}, {87, 32}, 7.5f));
        return either(d, capsule(p, {42, 82}, {20, 62}, 8));
      },
      it.colour);
  it.plain([](Vec2 p) { return roundedBox(p, {64, 106}, {27, 11}, 5); }, scaled(it.colour, 0.8f));
}

void shoes(Item& it) {
  const std::vector<Vec2> upper{{18, 72}, {46, 44}, {70, 46}, {84, 64}, {112, 74}, {114, 94}, {18, 94}};
  it.part([&](Vec2 p) { return polygon(p, upper); }, it.colour);
  it.plain([](Vec2 p) { return roundedBox(p, {66, 98}, {50, 8}, 6); }, {0.95f, 0.95f, 0.92f, 1});
  for (float x : {52.0f, 62.0f, 72.0f}) it.line([x](Vec2 p) { return capsule(p, {x, 54}, {x + 6, 60}, 1.5f); });
}

void cap(Item& it) {
  // The peak comes first so that the dome covers its inner end.
  it.plain([](Vec2 p) { return roundedBox(p, {90, 80}, {32, 6}, 6); }, scaled(it.colour, 0.85f));
  it.plain([](Vec2 p) { return both(circle(p, {58, 82}, 42), p.y - 80); }, it.colour);
  it.line([](Vec2 p) { return capsule(p, {58, 42}, {58, 78}, 1.5f); });
  it.plain([](Vec2 p) { return circle(p, {58, 40}, 5); }, it.colour);
}

void helmet(Item& it) {
  it.plain([](Vec2 p) { return both(circle(p, {64, 86}, 48), p.y - 94); }, it.colour);
  // Two cuts make the stripe: within 7 of x = 64, and above y = 90. Its radius of 44 against the
  // shell's 48 leaves the shell showing at the top.
  it.plain([](Vec2 p) { return both(both(circle(p, {64, 86}, 44), p.y - 90), std::fabs(p.x - 64) - 7); },
           {0.95f, 0.95f, 0.95f, 1});
  it.plain([](Vec2 p) { return roundedBox(p, {64, 76}, {40, 11}, 9); }, kLens);
  it.canvas.fill([](Vec2 p) { return capsule(p, {36, 72}, {52, 72}, 2); }, {1, 1, 1, 0.7f});
}

void beanie(Item& it) {
  it.part([](Vec2 p) { return both(circle(p, {64, 84}, 40), p.y - 84); }, it.colour);
  it.canvas.outlined([](Vec2 p) { return roundedBox(p, {64, 90}, {44, 14}, 6); },
                     [&it](Vec2 p) {
                       // Ribs 6 wide alternate between two shades: x = 40 falls in rib 6, even, so
                       // 0.8; x = 45 falls in rib 7, so 0.68.
                       const float rib = static_cast<int>(p.x / 6) % 2 == 0 ? 0.8f : 0.68f;
                       return lit(scaled(it.colour, rib), p);
                     },
                     rimOf(it.colour), kRim);
  it.plain([](Vec2 p) { return circle(p, {64, 38}, 13); }, kWhite);
}

// The two styles are layered in opposite order: round ones lay the frame rings over see-through
// lenses, the others lay dark lenses over the inner ends of the arms and bridge.
void glasses(Item& it, bool round) {
  if (round) {
    it.canvas.fill([](Vec2 p) { return either(circle(p, {38, 66}, 20), circle(p, {90, 66}, 20)); },
                   {0.75f, 0.88f, 1, 0.45f});
    it.plain([](Vec2 p) { return either(ring(p, {38, 66}, 22, 4), ring(p, {90, 66}, 22, 4)); }, it.colour);
    it.plain([](Vec2 p) { return both(ring(p, {64, 66}, 12, 3.5f), p.y - 60); }, it.colour);
    it.plain([](Vec2 p) { return either(capsule(p, {16, 62}, {6, 56}, 3), capsule(p, {112, 62}, {122, 56}, 3)); },
             it.colour);
    return;
  }
  const Color frame = scaled(it.colour, 1.0f);
  it.plain([](Vec2 p) { return either(capsule(p, {18, 58}, {6, 52}, 3), capsule(p, {110, 58}, {122, 52}, 3)); },
           frame);
  it.plain([](Vec2 p) { return capsule(p, {56, 58}, {72, 58}, 3.5f); }, frame);
  it.canvas.outlined([](Vec2 p) { return either(roundedBox(p, {38, 64}, {24, 17}, 9), roundedBox(p, {90, 64}, {24, 17}, 9)); },
                     [](Vec2 p) {
                       // A glint across each lens.
                       const float band = std::fabs((p.x - 28) + (p.y - 56)) < 5 || std::fabs((p.x - 80) + (p.y - 56)) < 5;
                       // The bands are diagonals where x + y is nearly constant, the second
                       // shifted by 52, the distance between the lens centres. At (38, 46) the
                       // first sum is 10 - 10 = 0, within 5, so the stronger mix of 0.6 applies.
                       return mixed(kLens, Color{0.55f, 0.62f, 0.75f, 1}, band ? 0.6f : 0.08f);
                     },
                     {0.02f, 0.02f, 0.03f, 1}, kRim);
}

void deliveryBox(Item& it) {
  const std::vector<Vec2> top{{20, 46}, {96, 46}, {112, 30}, {36, 30}};
  const std::vector<Vec2> side{{96, 46}, {112, 30}, {112, 96}, {96, 112}};
  it.plain([&](Vec2 p) { return polygon(p, side); }, scaled(it.colour, 0.72f));
  it.plain([&](Vec2 p) { return polygon(p, top); }, mixed(it.colour, kWhite, 0.35f));
  // roundedBox takes a centre and half sizes, so this front spans x 20 to 96 and y 46 to 112. The
  // top and side polygons share those edges, so moving one face means moving the others.
  it.plain([](Vec2 p) { return roundedBox(p, {58, 79}, {38, 33}, 2); }, it.colour);
  it.plain([](Vec2 p) { return roundedBox(p, {58, 54}, {38, 6}, 2); }, kWhite);
  it.plain([](Vec2 p) { return roundedBox(p, {58, 86}, {18, 12}, 3); }, kWhite);
}

void satchel(Item& it) {
  // The strap's ends stop at y = 64, behind the flap painted later from y = 52 down, so the cut
  // does not show.
  it.plain([](Vec2 p) { return both(ring(p, {64, 64}, 40, 4), p.y - 64); }, scaled(it.colour, 0.7f));
  it.plain([](Vec2 p) { return roundedBox(p, {64, 86}, {44, 28}, 10); }, it.colour);
  it.plain([](Vec2 p) { return both(roundedBox(p, {64, 72}, {44, 20}, 12), p.y - 92); }, scaled(it.colour, 0.82f));
  it.plain([](Vec2 p) { return roundedBox(p, {64, 90}, {7, 6}, 2); }, {0.95f, 0.78f, 0.25f, 1});
}

// The point seen in a frame turned by `angle` (radians) about `centre`: a shape drawn at q leans by -angle.
Vec2 turned(Vec2 p, Vec2 centre, float angle) {
  const float c = std::cos(angle), s = std::sin(angle), x = p.x - centre.x, y = p.y - centre.y;
  return {centre.x + c * x - s * y, centre.y + s * x + c * y};
}

void none(Canvas& canvas) {
  canvas.fill([](Vec2 p) { return either(ring(p, {64, 64}, 38, 6), capsule(p, {38, 90}, {90, 38}, 6)); }, kNone);
}

std::shared_ptr<Sprite> painted(std::string name, const Canvas& canvas) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  sprite->picture = canvas.picture();
  return sprite;
}

// Object categories choose by the item's object name, garments by the category's part, so for a
// garment the item itself gives just colour and pattern. An unknown name falls through to the
// crossed circle.
void drawItem(Canvas& canvas, const assets::WardrobeCategory& category, const assets::WardrobeItem& item) {
  Item it{canvas, {item.color.r, item.color.g, item.color.b, 1}, item.pattern};
  if (category.objects) {
    const std::string& kind = item.object;
    if (kind == "cap") return cap(it);
    if (kind == "helmet") return helmet(it);
    if (kind == "beanie") return beanie(it);
    if (kind == "sunglasses" || kind == "roundglasses") return glasses(it, kind == "roundglasses");
    if (kind == "deliverybox") return deliveryBox(it);
    if (kind == "satchel") return satchel(it);
    return none(canvas);
  }
  if (category.part == "shirt") return shirt(it);
  if (category.part == "trousers") return trousers(it);
  if (category.part == "gloves") return gloves(it);
  if (category.part == "shoes") return shoes(it);
  none(canvas);
}

void drawIcon(Canvas& canvas, std::string_view icon) {
  const auto white = [&canvas](const Distance& shape) { canvas.fill(shape, kWhite); };
  if (icon == "wave") {
    white([](Vec2 p) {
      float d = roundedBox(p, {30, 42}, {12, 12}, 5);
      d = either(d, capsule(p, {21, 32}, {19, 15}, 4));
      d = either(d, capsule(p, {28, 30}, {28, 11}, 4));
      d = either(d, capsule(p, {35, 30}, {37, 12}, 4));
      d = either(d, capsule(p, {41, 34}, {45, 19}, 3.5f));
      return either(d, capsule(p, {19, 44}, {9, 34}, 4));
    });
    // The term 50 - p.x keeps what lies right of x = 50. Rings of radius 22 and 29 about x = 30
    // reach x = 52 and 59, which leaves two short arcs beside the hand.
    white([](Vec2 p) { return both(either(ring(p, {30, 36}, 22, 2), ring(p, {30, 36}, 29, 2)), 50 - p.x); });
  } else if (icon == "clap") {
    // Two open hands tipped toward each other, meeting at the fingertips, with a burst above.
    for (float side : {-1.0f, 1.0f})
      white([side](Vec2 p) {
        // Each hand is described upright in q, and the turn does the leaning. The left hand is
        // centred at x = 21, and its point (21, 22) lands near (28, 23); the right hand's mirror
        // point lands near (36, 23).
        const Vec2 q = turned(p, {32 + side * 11, 40}, side * 0.38f);
        float d = roundedBox(q, {32 + side * 11, 44}, {8, 10}, 4);
        for (float f : {-5.0f, -1.7f, 1.7f, 5.0f}) d = either(d, capsule(q, {32 + side * 11 + f, 36}, {32 + side * 11 + f, 22}, 2.2f));
        return either(d, capsule(q, {32 + side * 11 + side * 8, 46}, {32 + side * 11 + side * 13, 38}, 2.6f));
      });
    white([](Vec2 p) {
      return either(either(capsule(p, {32, 11}, {32, 3}, 2.5f), capsule(p, {20, 14}, {15, 7}, 2.5f)),
                    capsule(p, {44, 14}, {49, 7}, 2.5f));
    });
  } else if (icon == "cheer") {
    white([](Vec2 p) {
      float d = circle(p, {32, 14}, 7.5f);
      d = either(d, capsule(p, {32, 26}, {32, 42}, 6.5f));
      d = either(d, either(capsule(p, {32, 27}, {15, 8}, 3.5f), capsule(p, {32, 27}, {49, 8}, 3.5f)));
      return either(d, either(capsule(p, {32, 42}, {22, 60}, 4), capsule(p, {32, 42}, {42, 60}, 4)));
    });
  } else if (icon == "dance") {
    const std::vector<Vec2> beam{{22, 14}, {52, 7}, {52, 16}, {22, 23}};
    white([&](Vec2 p) {
      float d = either(circle(p, {16, 50}, 8), circle(p, {46, 44}, 8));
      d = either(d, either(capsule(p, {22, 50}, {22, 16}, 2.5f), capsule(p, {52, 44}, {52, 10}, 2.5f)));
      return either(d, polygon(p, beam));
    });
  } else {
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
      // Corners alternate between radius 28 and 12 in steps of 36 degrees, starting straight up: i
      // = 0 gives (32, 6) and i = 1 about (39, 24).
      const float r = i % 2 == 0 ? 28.0f : 12.0f, a = -std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> * i / 5;
      star.push_back({32 + r * std::cos(a), 34 + r * std::sin(a)});
    }
    white([&](Vec2 p) { return polygon(p, star); });
  }
}

}  // namespace

// The key must hold everything drawItem reads, or two different looks would share one picture.
SpriteRef item(const assets::WardrobeCategory& category, const assets::WardrobeItem& item) {
  static std::map<std::string, SpriteRef> cache;
  // Rounding to whole steps of 1/255 lets nearly equal colours share an entry: 0.5 becomes 128.
  const auto channel = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 255))); };
  const std::string look = (category.objects ? "object:" + item.object : "part:" + category.part) + ":" + item.pattern +
                           ":" + channel(item.color.r) + "," + channel(item.color.g) + "," + channel(item.color.b);
  if (auto it = cache.find(look); it != cache.end()) return it->second;
  Canvas canvas(kItemSize);
  drawItem(canvas, category, item);
  return cache.emplace(look, painted("item_" + look, canvas)).first->second;
}

// std::less<> lets find take the string_view directly, so a string is built only on a miss. An
// unknown name gets an entry of its own, though its picture is the same star.
SpriteRef emote(std::string_view icon) {
  static std::map<std::string, SpriteRef, std::less<>> cache;
  if (auto it = cache.find(icon); it != cache.end()) return it->second;
  Canvas canvas(kIconSize);
  drawIcon(canvas, icon);
  return cache.emplace(std::string(icon), painted("emote_" + std::string(icon), canvas)).first->second;
}

}  // namespace ct::wardrobePictures
