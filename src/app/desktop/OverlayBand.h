#pragma once
#include <string>
#include <vector>

namespace ct::desktop::overlay {

// The F3 overlay keeps a band of its own along the top of the window, and the game's picture
// fits under it, so the overlay hides nothing of the game. Sizes are window pixels.
inline constexpr int kFontSize = 15;
inline constexpr int kRowHeight = 20;
inline constexpr int kPadding = 4;
// Wide enough for the lines side by side on one row.
inline constexpr int kOneRowWidth = 880;

// The overlay's rows in a window that wide: its lines on one row, or one line a row.
std::vector<std::string> rows(const std::vector<std::string>& lines, int windowWidth);
// The band's height for that many lines (0 for none).
int bandHeight(std::size_t lineCount, int windowWidth);

}  // namespace ct::desktop::overlay
