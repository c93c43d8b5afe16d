#pragma once

namespace ct {

// Hands the showroom and chase cameras the physics world's ray casts and body speeds.
void installPhysicsQueries();

}  // namespace ct
