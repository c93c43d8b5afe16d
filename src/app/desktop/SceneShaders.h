#pragma once

// The GLSL of the 3D view. The instanced vertex stage feeds the plain, textured and shadow
// fragment stages (lit colour, fog, texture coordinate); the merged one its own two, with the
// fog in the colour's alpha.
namespace ct::desktop::sceneShaders {

// Shapes drawn as instances of their kind.
extern const char* const kInstancedVertex;
// Merged static blocks, already in world space.
extern const char* const kMergedVertex;
// Plain colours, textured surfaces, and blob shadows (a soft disc across the uv square).
extern const char* const kPlainFragment;
extern const char* const kTexturedFragment;
extern const char* const kShadowFragment;
// The merged blocks' plain and textured surfaces.
extern const char* const kMergedPlainFragment;
extern const char* const kMergedTexturedFragment;

}  // namespace ct::desktop::sceneShaders
