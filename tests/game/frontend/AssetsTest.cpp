/*
 * Checks how the level map and loading readers turn XML attributes into config values: good ones
 * are taken, bad ones leave the default standing and cost a warning. Each test writes a file into
 * the fixture's asset folder, opens a LogCapture, calls the reader and compares both the config
 * and the captured lines. The capture opens before the read, because the number of warnings is
 * part of what is checked.
 */
#include "content/Assets.h"

#include <gtest/gtest.h>

#include "runtime/Log.h"
#include "support/AssetFolderTest.h"

namespace ct::test {
namespace {

class AssetsTest : public AssetFolderTest {
 protected:
  // The text goes in verbatim as the attributes of one childless element, so callers bring their
  // own quotes.
  void writeLevelMap(const std::string& attributes) {
    write("levelmap.xml", "<LevelSelection " + attributes + "/>");
  }
};

TEST_F(AssetsTest, LevelMapValuesInRangeAreTaken) {
  // Stuntslevels 0 and TotalLevels 1000 sit at the edge of what is accepted: the next test has -4
  // and 1001 refused.
  writeLevelMap(
      R"(cofee_free="30" Stuntslevels="0" TotalLevels="1000" filename="Bonus_1" zigzag="false" icons="true" )"
      R"(offset="-0.25" cellWidth="180" zigzagHeight="-40")");
  LogCapture log;
  const auto config = assets::levelMap();
  EXPECT_EQ(config.cofee_free, 30);
  EXPECT_EQ(config.Stuntslevels, 0);
  EXPECT_EQ(config.TotalLevels, 1000);
  EXPECT_EQ(config.filename, "Bonus_1");
  EXPECT_FALSE(config.zigzag);
  EXPECT_TRUE(config.icons);
  EXPECT_FLOAT_EQ(config.offset, -0.25f);
  EXPECT_FLOAT_EQ(config.cellWidth, 180.0f);
  EXPECT_FLOAT_EQ(config.zigzagHeight, -40.0f);
  EXPECT_TRUE(log.lines().empty());
}

// A damaged or hostile value keeps its default and says so: a level count builds that many
// buttons, and the file name says where the progress is written.
TEST_F(AssetsTest, LevelMapValuesOutOfRangeKeepTheirDefaults) {
  const assets::LevelMapConfig defaults;
  // Each entry spoils one attribute, which is why exactly one warning is expected per pass.
  // "12abc" and "0.5x" begin with a good number, so a reader that stopped at the first odd
  // character would wrongly take 12 or 0.5.
  const std::vector<std::string> cases = {
      R"(cofee_free="2000000000")", R"(cofee_free="99999999999")", R"(Stuntslevels="-4")",
      R"(TotalLevels="1001")",      R"(cofee_free="12abc")",       R"(Stuntslevels="")",
      R"(filename="../../escape")", R"(filename="/etc/passwd")",   R"(filename="a/b")",
      R"(filename="..")",           R"(offset="nan")",             R"(cellWidth="inf")",
      R"(cellWidth="-inf")",        R"(zigzagHeight="1e30")",      R"(offset="0.5x")",
  };
  for (const auto& attribute : cases) {
    SCOPED_TRACE(attribute);
    writeLevelMap(attribute);
    LogCapture log;
    const auto config = assets::levelMap();
    EXPECT_EQ(config.cofee_free, defaults.cofee_free);
    EXPECT_EQ(config.Stuntslevels, defaults.Stuntslevels);
    EXPECT_EQ(config.TotalLevels, defaults.TotalLevels);
    EXPECT_EQ(config.filename, defaults.filename);
    EXPECT_FLOAT_EQ(config.offset, defaults.offset);
    EXPECT_FLOAT_EQ(config.cellWidth, defaults.cellWidth);
    EXPECT_FLOAT_EQ(config.zigzagHeight, defaults.zigzagHeight);
    EXPECT_EQ(log.lines(LogLevel::Warning).size(), 1u);
  }
}

// The per-level pictures of the icons layout, in level order; a name that could leave the
// sprites folder is skipped with a warning.
TEST_F(AssetsTest, LevelMapListsItsLevelPicturesInOrder) {
  // Two of the five children are kept, and the kept ones close up: park_2 is the fourth Icon but
  // lands at index 1.
  write("levelmap.xml", R"(<LevelSelection icons="true"><Icon sprite="harbour"/><Icon sprite="../up"/>)"
                        R"(<Icon/><Icon sprite="park_2"/><Other sprite="x"/></LevelSelection>)");
  LogCapture log;
  EXPECT_EQ(assets::levelMap().icon, (std::vector<std::string>{"harbour", "park_2"}));
  EXPECT_EQ(log.lines(LogLevel::Warning).size(), 2u);
}

TEST_F(AssetsTest, AnOversizedAssetFileIsNotRead) {
  // 2u << 20 is 2,097,152 spaces. The XML is well formed, so only its size can keep the tip out.
  write("loading.xml", "<Loading>" + std::string(2u << 20, ' ') + "<tip>never read</tip></Loading>");
  LogCapture log;
  const auto config = assets::loading();
  EXPECT_TRUE(config.tips.empty());
  EXPECT_EQ(config.Next_Loaded_scene, "MainScene");
  EXPECT_EQ(log.lines(LogLevel::Warning).size(), 1u);
}

TEST_F(AssetsTest, AMissingOrDamagedFileKeepsTheDefaults) {
  // The cut-off element carries cofee_free 7, so reading 25 shows that nothing is taken from a
  // file that breaks off halfway.
  for (const char* text : {"", "<LevelSelection cofee_free=\"7\"", "not xml at all"}) {
    SCOPED_TRACE(text);
    write("levelmap.xml", text);
    LogCapture log;
    EXPECT_EQ(assets::levelMap().cofee_free, 25);
    EXPECT_EQ(log.lines(LogLevel::Warning).size(), 1u);
  }
  // The loop leaves its last text on disk, so the file has to go before the missing case can be
  // tried.
  std::filesystem::remove(folder / "levelmap.xml");
  LogCapture log;
  EXPECT_EQ(assets::levelMap().Stuntslevels, 10);
  EXPECT_EQ(log.lines(LogLevel::Warning).size(), 1u);
}

}  // namespace
}  // namespace ct::test
