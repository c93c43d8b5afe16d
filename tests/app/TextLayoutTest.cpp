#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/desktop/TextCache.h"

namespace ct::test {
namespace {

using desktop::TextBlock;
using desktop::TextCache;

// A briefing line broken for the level's panel (840 px at 24 px type): at the panel's width
// its last line would hold two words alone; balanced, both lines are about as long and no
// more lines are used. Either way every line fits and the lines cover the text in order.
TEST(TextLayout, BalancedLinesLeaveNoShortLastLine) {
  TextCache texts;
  std::string error;
  ASSERT_TRUE(texts.init(error)) << error;
  const std::string text = "Several customers are waiting. Deliver to each one before the time runs out.";
  const TextCache::Lines plain = texts.layout(text, 24, false, 840);
  const TextCache::Lines even = texts.layout(text, 24, false, 840, true);
  ASSERT_EQ(plain.lines.size(), 2u);
  ASSERT_EQ(even.lines.size(), 2u);
  EXPECT_LT(plain.lines[1].width * 4, plain.lines[0].width) << "the case it is for";
  const auto [shorter, longer] = std::minmax(even.lines[0].width, even.lines[1].width);
  EXPECT_GT(shorter * 10, longer * 7);
  for (const TextCache::Lines* block : {&plain, &even}) {
    std::string joined;
    for (const auto& line : block->lines) {
      EXPECT_LE(line.width, 840);
      joined += (joined.empty() ? "" : " ") + text.substr(line.begin, line.end - line.begin);
    }
    EXPECT_EQ(joined, text);
  }
  // A word wider than the width has a line of its own; a line break always breaks.
  const TextCache::Lines narrow = texts.layout("a\nextraordinarily b", 24, false, 60);
  ASSERT_EQ(narrow.lines.size(), 3u);
  EXPECT_EQ(narrow.lines[1].end - narrow.lines[1].begin, std::string("extraordinarily").size());
}

// A text shown whole breaks as the typed one does: centred, the customer's order keeps no
// words alone on its second line; lined up on the left it fills each line.
TEST(TextLayout, AWholeCentredTextIsBalancedAsATypedOneIs) {
  TextCache texts;
  std::string error;
  ASSERT_TRUE(texts.init(error)) << error;
  const std::string order = "Hello, this is the Okafor twins. Can I get a hot and spicy with extra chillies?";
  const auto widest = [](const TextCache::Lines& block) {
    int w = 0;
    for (const auto& line : block.lines) w = std::max(w, line.width);
    return w;
  };
  const TextCache::Lines plain = texts.layout(order, 26, false, 840), even = texts.layout(order, 26, false, 840, true);
  ASSERT_EQ(plain.lines.size(), 2u);
  ASSERT_LT(widest(even), widest(plain)) << "the case it is for";
  const TextBlock* centred = texts.get(order, 26, false, 840, desktop::TextSide::Centre, 0);
  const TextBlock* left = texts.get(order, 26, false, 840, desktop::TextSide::Left, 0);
  ASSERT_TRUE(centred && left);
  EXPECT_EQ(centred->width, widest(even));
  EXPECT_EQ(centred->height, even.height);
  EXPECT_EQ(left->width, widest(plain));
}

}  // namespace
}  // namespace ct::test
