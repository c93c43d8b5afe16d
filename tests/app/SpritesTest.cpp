/*
 * Checks sprites looked up by name, from files on disk and from art drawn in code. The file cases
 * point COURIER_ASSETS at a temporary folder, write files there and then ask for them by name. The
 * drawn case needs no folder and inspects the pixels directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PictureCompare.h"
#include "app/desktop/SpriteArt.h"
#include "content/Sprites.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

// Sprites are cached for the run, so each case uses a name of its own.
class NamedSprites : public ::testing::Test {
 protected:
  // The final 1 replaces a value already set in the environment.
  void SetUp() override {
    std::filesystem::create_directories(dir / "sprites");
    setenv("COURIER_ASSETS", dir.path().c_str(), 1);
  }
  // Runs before the fixture's members are destroyed, so the variable is gone while the folder
  // still exists.
  void TearDown() override { unsetenv("COURIER_ASSETS"); }
  TempDir dir;
};

TEST_F(NamedSprites, APictureInTheSpritesFolderIsLoadedOnceAndShared) {
  Picture dot{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 200)};
  std::string error;
  ASSERT_TRUE(writePng(dir / "sprites" / "test_dot.png", dot, error)) << error;
  const SpriteRef sprite = sprites::named("test_dot");
  ASSERT_TRUE(sprite->picture);
  EXPECT_EQ(sprite->picture->width, 3);
  EXPECT_EQ(sprite->picture->height, 2);
  EXPECT_EQ(sprite->picture->rgba, dot.rgba);
  // Compares the references, not the pixels: the second lookup must return the very same sprite
  // object.
  EXPECT_EQ(sprites::named("test_dot"), sprite);
}

TEST_F(NamedSprites, AMissingDamagedOrOddlyNamedPictureLeavesOnlyTheName) {
  std::ofstream(dir / "sprites" / "test_broken.png") << "not a picture";
  std::ofstream(dir / "escape.png") << "outside the folder";
  // A failed lookup still gives a sprite that can be dereferenced; only its picture is null.
  for (const char* name : {"test_missing", "test_broken", "../escape", ""}) {
    const SpriteRef sprite = sprites::named(name);
    EXPECT_EQ(sprite->name, name);
    EXPECT_FALSE(sprite->picture) << name;
  }
}

TEST(SpriteArt, TheGamesNamedSpritesAreDrawnWhiteWithSeeThroughCorners) {
  for (const char* name : {"star", "lock", "marker", "cash", "button", "knob"}) {
    const auto art = desktop::drawSpriteArt(name);
    ASSERT_TRUE(art) << name;
    const Picture& p = art->picture;
    ASSERT_EQ(p.rgba.size(), static_cast<std::size_t>(p.width) * p.height * 4);
    EXPECT_EQ(p.rgba[3], 0) << name << ": the top-left corner is clear";
    std::size_t solid = 0;
    // Steps one RGBA pixel at a time, so i + 3 is the alpha byte.
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
      EXPECT_TRUE(p.rgba[i] == p.rgba[i + 1] && p.rgba[i + 1] == p.rgba[i + 2]) << name << ": grey only, to be tinted";
      solid += p.rgba[i + 3] == 255;
    }
    // More than an eighth of the pixels must be fully opaque: over 512 for a 64 x 64 picture.
    EXPECT_GT(solid, p.rgba.size() / 4 / 8) << name;
  }
  EXPECT_GT(desktop::drawSpriteArt("button")->border, 0);
  EXPECT_FALSE(desktop::drawSpriteArt("no such sprite"));
}

}  // namespace
}  // namespace ct::test
