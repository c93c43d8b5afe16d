#pragma once
#include "runtime/Math.h"

namespace ct::ui {

// Plain white: labels over dark panels, pictures shown in their own colours.
inline constexpr Color kWhite{1, 1, 1, 1};

// The colours of the bike menus and shop: deep navy panels with gold titles.
namespace bikePalette {
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kPanel{0.08f, 0.12f, 0.22f, 0.92f};
inline constexpr Color kShade{0.03f, 0.05f, 0.1f, 0.6f};
inline constexpr Color kGold{1.0f, 0.82f, 0.2f, 1};
inline constexpr Color kGreen{0.3f, 0.8f, 0.4f, 1};
inline constexpr Color kBlue{0.3f, 0.6f, 0.95f, 1};
inline constexpr Color kLight{0.92f, 0.94f, 1, 1};
// The banknote of cash; the main game's coins keep their gold coin.
inline constexpr Color kCash{0.45f, 0.85f, 0.5f, 1};
}  // namespace bikePalette

// The colours of the garage and the rider's customisation: lighter panels, yellow titles.
namespace garagePalette {
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kPanel{0.1f, 0.14f, 0.24f, 0.9f};
inline constexpr Color kShade{0.05f, 0.07f, 0.14f, 0.55f};
inline constexpr Color kYellow{0.98f, 0.78f, 0.2f, 1};
inline constexpr Color kGreen{0.3f, 0.8f, 0.4f, 1};
inline constexpr Color kBlue{0.3f, 0.6f, 0.95f, 1};
}  // namespace garagePalette

}  // namespace ct::ui
