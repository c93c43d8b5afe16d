#pragma once
#include <cstdint>

namespace ct {

// Objects sit on one of 32 layers (GameObject::layer); masks pick layers by bit.
namespace layers {
constexpr int kCount = 32;
constexpr int kDefault = 0;
constexpr int kIgnoreRaycast = 2;
constexpr int kVehicle = 8;
constexpr std::uint32_t kAll = 0xFFFFFFFFu;
// What ray casts see unless told otherwise: everything but "Ignore Raycast".
constexpr std::uint32_t kDefaultRaycast = kAll & ~(1u << kIgnoreRaycast);
constexpr std::uint32_t bit(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }
}  // namespace layers

}  // namespace ct
