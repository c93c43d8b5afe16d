/*
 * Paints a sky gradient with a single triangle whose corners the vertex shader makes from the
 * vertex number. init must succeed before draw, as it builds the program and finds its uniforms.
 * draw turns the camera's rotation and field of view into a ray per pixel, and the ray's height
 * picks the colour.
 */
#include "app/desktop/SkyPass.h"

#include <cmath>
#include <numbers>

#include "app/desktop/Gl.h"
#include "runtime/GameObject.h"
#include "runtime/render/Camera.h"

namespace ct::desktop {
namespace {

// One triangle that covers the screen.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
})";

// The blend reaches the full zenith colour at dir.y = 0.55, about 33 degrees up; the square root
// makes it leave the horizon colour sooner.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
  float t = smoothstep(0.0, 0.55, dir.y);
  fragColor = vec4(mix(uHorizon, uZenith, sqrt(t)), 1.0);
})";

}  // namespace

SkyPass::~SkyPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SkyPass::init(std::string& error) {
  if (!program_.build(kSkyVertex, kSkyFragment, error)) return false;
  uForward_ = program_.uniform("uForward");
  uRight_ = program_.uniform("uRight");
  uUp_ = program_.uniform("uUp");
  uZenith_ = program_.uniform("uZenith");
  uHorizon_ = program_.uniform("uHorizon");
  glGenVertexArrays(1, &vao_);
  return true;
}

void SkyPass::draw(const Camera& camera) {
  const Quat r = camera.transform().rotation();
  // Dividing by 360 halves the angle as well as turning it into radians: 60 degrees gives tan(30),
  // about 0.577.
  const float t = std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360.0f);
  const Vec3 forward = r.rotate({0, 0, 1}), right = r.rotate({t * Camera::kAspect, 0, 0}), up = r.rotate({0, t, 0});
  glUseProgram(program_.id());
  glUniform3f(uForward_, forward.x, forward.y, forward.z);
  glUniform3f(uRight_, right.x, right.y, right.z);
  glUniform3f(uUp_, up.x, up.y, up.z);
  const Color z = camera.backgroundColor, h = camera.horizon();
  glUniform3f(uZenith_, z.r, z.g, z.b);
  glUniform3f(uHorizon_, h.r, h.g, h.b);
  // At the far plane, behind everything drawn: only where nothing else is are fragments shaded.
  glEnable(GL_DEPTH_TEST);
  // The triangle lies at depth 1, equal to a cleared buffer, so GL_LESS would reject it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // A core profile draws nothing without a vertex array bound, even one with no attributes.
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace ct::desktop
