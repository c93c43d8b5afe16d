#pragma once

// The GLSL of the 3D view. Both vertex stages feed the same fragment stage: lit colour,
// world position (for the fog) and texture coordinate.
namespace ct::desktop::sceneShaders {

// Shapes drawn as instances of their kind.
extern const char* const kInstancedVertex;
// Merged static blocks, already in world space.
extern const char* const kMergedVertex;
extern const char* const kFragment;

}  // namespace ct::desktop::sceneShaders
