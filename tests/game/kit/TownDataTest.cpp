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

// A town file the reader refuses leaves the built-in town and one line saying why.
TEST_F(TownDataTest, AnUnreadableTownFileKeepsTheDefaultTown) {
  const assets::TownConfig defaults;
  struct Case {
    const char* name;
    std::string text;  // empty: no file at all
    std::string why;
  };
  const std::vector<Case> cases = {
      {"missing", "", kTooBig},
      {"oversize", R"(<town spacing="60">)" + std::string(1u << 20, ' ') + "</town>", kTooBig},
      {"malformed", R"(<town spacing="60")", "Error parsing start element tag"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder / "town.xml");
    if (!c.text.empty()) write("town.xml", c.text);
    LogCapture log;
    const auto town = assets::town();
    EXPECT_FLOAT_EQ(town.spacing, defaults.spacing);
    EXPECT_TRUE(town.palette.empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{notRead("town.xml", c.why)}));
  }
}

TEST_F(TownDataTest, AnUnreadableLevelsFileGivesNoLevels) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"missing", ""},
      {"oversize", "<levels><level><delivery/></level>" + std::string(1u << 20, ' ') + "</levels>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder / "levels.xml");
    if (!c.text.empty()) write("levels.xml", c.text);
    LogCapture log;
    EXPECT_TRUE(assets::levels().empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{notRead("levels.xml", kTooBig)}));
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
