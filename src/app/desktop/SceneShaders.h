#pragma once

// The GLSL of the 3D view. Both vertex stages feed the same fragment stages: lit colour,
// world position (for the fog) and texture coordinate.
namespace ct::desktop::sceneShaders {

// Shapes drawn as instances of their kind.
extern const char* const kInstancedVertex;
// Merged static blocks, already in world space.
extern const char* const kMergedVertex;
// Plain colours, textured surfaces, and blob shadows (a soft disc across the uv square).
extern const char* const kPlainFragment;
extern const char* const kTexturedFragment;
extern const char* const kShadowFragment;

}  // namespace ct::desktop::sceneShaders
