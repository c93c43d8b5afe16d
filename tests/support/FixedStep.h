#pragma once

namespace ct::test {

// The engine's physics step (its default `Time::fixedDeltaTime`): tests that step the world
// by hand step it by this.
inline constexpr float kFixed = 0.02f;

}  // namespace ct::test
