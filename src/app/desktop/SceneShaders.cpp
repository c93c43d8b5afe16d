#include "app/desktop/SceneShaders.h"

namespace ct::desktop::sceneShaders {

// Light is worked out per vertex: our faces are flat, so a face's vertices share a normal
// and the result is the same as per pixel, with fewer values for the rasteriser to carry.
// Sky light comes from above: faces turned down get a little less of the ambient.
// Fog goes by depth along the view, which, unlike the distance, is exact when interpolated
// between vertices: the pixel stage only clamps it.
#define COURIER_LIGHTING \
  "uniform vec3 uEye;\n" \
  "uniform vec3 uForward;\n" \
  "uniform vec2 uFog;\n" \
  "float fogOf(vec3 world) { return (dot(world - uEye, uForward) - uFog.x) / max(uFog.y - uFog.x, 0.001); }\n" \
  "uniform vec3 uLightDir;\n" \
  "uniform vec3 uLightColor;\n" \
  "uniform vec3 uAmbient;\n" \
  "vec3 light(vec3 normal) {\n" \
  "  vec3 n = normalize(normal);\n" \
  "  float diffuse = max(dot(n, -uLightDir), 0.0);\n" \
  "  return uAmbient * (0.85 + 0.15 * n.y) + uLightColor * diffuse;\n" \
  "}\n"

// Shapes drawn as instances: position, normal and uv per vertex, placement, colour and
// uv scale per instance (the vertex colour, without an array, reads white).
const char* const kInstancedVertex = "#version 330 core\n" COURIER_LIGHTING R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormal;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec2 iUvScale;
uniform mat4 uViewProjection;
uniform bool uShadow;
out float vFog;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  vFog = fogOf(world.xyz);
  vUv = aUv * iUvScale;
  vec4 base = aColor * iColor;
  vColor = uShadow ? base : vec4(base.rgb * light(iNormal * aNormal), base.a);
  gl_Position = uViewProjection * world;
})";

// Merged block meshes are in world space already, lit when they were merged, their colour in
// each vertex: the least vertex work, which on a software rasteriser is the calling thread's.
// The fog rides in the colour's alpha (they are opaque), one value fewer to carry to a pixel.
const char* const kMergedVertex = "#version 330 core\n" COURIER_LIGHTING R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = vec4(aColor, fogOf(aPos));
  gl_Position = uViewProjection * vec4(aPos, 1.0);
})";

#undef COURIER_LIGHTING

// One fragment stage per kind of surface, so that none pays for another's work (a software
// rasteriser runs every branch a uniform could skip).
#define COURIER_FRAGMENT_HEAD \
  "#version 330 core\n" \
  "in float vFog;\n" \
  "in vec4 vColor;\n" \
  "uniform vec3 uFogColor;\n" \
  "out vec4 fragColor;\n" \
  "float fogAt() { return clamp(vFog, 0.0, 1.0); }\n"

const char* const kPlainFragment = COURIER_FRAGMENT_HEAD R"(
void main() {
  fragColor = vec4(mix(vColor.rgb, uFogColor, fogAt()), vColor.a);
})";

const char* const kTexturedFragment = COURIER_FRAGMENT_HEAD R"(
in vec2 vUv;
uniform sampler2D uTexture;
void main() {
  vec4 lit = vColor * texture(uTexture, vUv);
  fragColor = vec4(mix(lit.rgb, uFogColor, fogAt()), lit.a);
})";

// A soft disc, or a streak with rounded ends as long as its red says (in widths).
const char* const kShadowFragment = COURIER_FRAGMENT_HEAD R"(
in vec2 vUv;
void main() {
  float aspect = max(vColor.r, 1.0);
  vec2 p = vec2(vUv.x * 2.0 - 1.0, max(abs(vUv.y * 2.0 - 1.0) * aspect - (aspect - 1.0), 0.0));
  float r = length(p);
  fragColor = vec4(0.0, 0.0, 0.0, vColor.a * (1.0 - smoothstep(0.4, 1.0, r)) * (1.0 - fogAt()));
})";

#undef COURIER_FRAGMENT_HEAD

// The merged blocks' own: the fog in the colour's alpha.
#define COURIER_MERGED_HEAD \
  "#version 330 core\n" \
  "in vec4 vColor;\n" \
  "uniform vec3 uFogColor;\n" \
  "out vec4 fragColor;\n" \
  "vec3 fogged(vec3 c) { return mix(c, uFogColor, clamp(vColor.a, 0.0, 1.0)); }\n"

const char* const kMergedPlainFragment = COURIER_MERGED_HEAD R"(
void main() {
  fragColor = vec4(fogged(vColor.rgb), 1.0);
})";

const char* const kMergedTexturedFragment = COURIER_MERGED_HEAD R"(
in vec2 vUv;
uniform sampler2D uTexture;
void main() {
  vec4 texel = texture(uTexture, vUv);
  fragColor = vec4(fogged(vColor.rgb * texel.rgb), texel.a);
})";

#undef COURIER_MERGED_HEAD

}  // namespace ct::desktop::sceneShaders
