/*
 * Lays out the overlay's text rows and its height. Both functions switch at the same width and
 * must agree: three lines take 28 pixels on one row, 68 when stacked.
 */
#include "app/desktop/OverlayBand.h"

namespace ct::desktop::overlay {

std::vector<std::string> rows(const std::vector<std::string>& lines, int windowWidth) {
  if (lines.empty() || windowWidth < kOneRowWidth) return lines;
  std::string row;
  for (const std::string& line : lines) row += (row.empty() ? "" : "   |   ") + line;
  return {row};
}

int bandHeight(std::size_t lineCount, int windowWidth) {
  if (lineCount == 0) return 0;
  const std::size_t count = windowWidth < kOneRowWidth ? lineCount : 1;
  return static_cast<int>(count) * kRowHeight + 2 * kPadding;
}

}  // namespace ct::desktop::overlay
