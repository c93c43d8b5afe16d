#include "content/TownData.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/Log.h"
#include "support/AssetFolderTest.h"

namespace ct::test {
namespace {

class TownDataTest : public AssetFolderTest {
 protected:
  std::string notRead(const std::string& file, const std::string& why) const {
    return "Asset " + (folder / file).string() + " not read: " + why;
  }
};

constexpr const char* kTooBig = "missing, unreadable or over 1048576 bytes";

// A town file that cannot be used leaves the built-in town, complete enough to build, and
// says why and that it was not used.
TEST_F(TownDataTest, AnUnusableTownFileGivesTheBuiltInTown) {
  const assets::TownConfig defaults;
  struct Case {
    const char* name;
    std::string text;  // empty: no file at all
    std::string why;   // empty: read, but nothing in it
  };
  const std::vector<Case> cases = {
      {"missing", "", kTooBig},
      {"oversize", R"(<town spacing="60">)" + std::string(1u << 20, ' ') + "</town>", kTooBig},
      {"malformed", R"(<town spacing="60")", "Error parsing start element tag"},
      {"another root", R"(<city spacing="60"/>)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder / "town.xml");
    if (!c.text.empty()) write("town.xml", c.text);
    LogCapture log;
    const auto town = assets::town();
    EXPECT_FLOAT_EQ(town.spacing, defaults.spacing);
    EXPECT_FALSE(town.palette.empty());
    EXPECT_FALSE(town.parked.empty());
    EXPECT_FALSE(town.walkerBlocks.empty());
    std::vector<std::string> lines;
    if (!c.why.empty()) lines.push_back(notRead("town.xml", c.why));
    lines.push_back("Asset town.xml not used: the built-in town is built instead");
    EXPECT_EQ(log.lines(), lines);
  }
}

// The shop's name comes from the town file; one too long for its sign keeps the built-in one.
TEST_F(TownDataTest, TheShopsNameIsReadAndATooLongOneIsRefused) {
  write("town.xml", R"(<town><shop block-x="20" block-z="-20" name="Luigi's"/></town>)");
  EXPECT_EQ(assets::town().shopName, "Luigi's");
  write("town.xml", R"(<town><shop block-x="20" block-z="-20" name="The Very Best Pizza In All Of Town"/></town>)");
  LogCapture log;
  EXPECT_EQ(assets::town().shopName, assets::TownConfig{}.shopName);
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "Asset town.xml: the shop's name \"The Very Best Pizza In All Of Town\" is too long for its "
                             "sign; the default is kept"});
}

// A town file's own lists replace the built-in ones, an empty list too; without colours it
// keeps the built-in palette.
TEST_F(TownDataTest, ATownFileReplacesTheBuiltInLists) {
  write("town.xml", R"(<town spacing="60"><parked x="3" z="4"/></town>)");
  const auto town = assets::town();
  EXPECT_EQ(town.palette.size(), assets::TownConfig{}.palette.size());
  ASSERT_EQ(town.parked.size(), 1u);
  EXPECT_FLOAT_EQ(town.parked[0].z, 4);
  EXPECT_TRUE(town.parks.empty());
  EXPECT_TRUE(town.walkerBlocks.empty());
}

TEST_F(TownDataTest, AnUnusableLevelsFileGivesTheBuiltInLevel) {
  struct Case {
    const char* name;
    std::string text;
    bool read;
  };
  const std::vector<Case> cases = {
      {"missing", "", false},
      {"oversize", "<levels><level><delivery/></level>" + std::string(1u << 20, ' ') + "</levels>", false},
      {"no level", "<levels></levels>", true},
      {"another root", "<level><delivery/></level>", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder / "levels.xml");
    if (!c.text.empty()) write("levels.xml", c.text);
    LogCapture log;
    const auto levels = assets::levels();
    ASSERT_EQ(levels.size(), 1u);
    ASSERT_EQ(levels[0].deliveries.size(), 1u);
    EXPECT_GT(levels[0].deliveries[0].seconds, 0);
    EXPECT_FALSE(levels[0].checkpoints.empty());
    std::vector<std::string> lines;
    if (!c.read) lines.push_back(notRead("levels.xml", kTooBig));
    lines.push_back("Asset levels.xml not used: the built-in level is played instead");
    EXPECT_EQ(log.lines(), lines);
  }
}

// The largest file still read is exactly the limit.
TEST_F(TownDataTest, ATownFileAtTheLimitIsRead) {
  const std::string head = R"(<town spacing="60"><palette><colour r="0.5" g="0.25" b="1"/></palette>)";
  const std::string tail = "</town>";
  write("town.xml", head + std::string((1u << 20) - head.size() - tail.size(), ' ') + tail);
  LogCapture log;
  const auto town = assets::town();
  EXPECT_FLOAT_EQ(town.spacing, 60);
  ASSERT_EQ(town.palette.size(), 1u);
  EXPECT_FLOAT_EQ(town.palette[0].g, 0.25f);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace ct::test
