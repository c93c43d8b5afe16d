#include "app/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/Gl.h"
#include "app/desktop/ShapeMesh.h"
#include "app/desktop/TextureCache.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/MeshRenderer.h"

namespace ct::desktop {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform vec2 uUvScale;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
void main() {
  vNormal = uNormal * aNormal;
  vWorld = (uModel * vec4(aPos, 1.0)).xyz;
  vUv = aUv * uUvScale;
  gl_Position = uMvp * vec4(aPos, 1.0);
})";

const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform bool uTextured;
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
  vec4 base = uColor;
  if (uTextured) base *= texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
  float fog = clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(lit, uFogColor, fog), base.a);
})";

}  // namespace

SceneRenderer::~SceneRenderer() {
  for (Mesh& m : meshes_) {
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
  }
}

bool SceneRenderer::init(std::string& error) {
  if (!program_.build(kVertex, kFragment, error)) return false;
  uMvp_ = program_.uniform("uMvp");
  uModel_ = program_.uniform("uModel");
  uNormal_ = program_.uniform("uNormal");
  uColor_ = program_.uniform("uColor");
  uLightDir_ = program_.uniform("uLightDir");
  uLightColor_ = program_.uniform("uLightColor");
  uAmbient_ = program_.uniform("uAmbient");
  uTextured_ = program_.uniform("uTextured");
  uUvScale_ = program_.uniform("uUvScale");
  uEye_ = program_.uniform("uEye");
  uFogColor_ = program_.uniform("uFogColor");
  uFog_ = program_.uniform("uFog");
  glUseProgram(program_.id());
  glUniform1i(program_.uniform("uTexture"), 0);
  for (int s = 0; s < 5; ++s) {
    const ShapeMesh data = makeShapeMesh(static_cast<PrimitiveShape>(s));
    Mesh& m = meshes_[static_cast<std::size_t>(s)];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(ShapeMesh::Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(ShapeMesh::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(data.indices.size());
  }
  return true;
}

void SceneRenderer::collect(const std::vector<GameObject*>& level, const Mat4& parent, const Vec3& eye) {
  for (GameObject* object : level) {
    if (!object->activeInHierarchy() || object->destroyed()) continue;
    const Transform& t = object->transform();
    const Mat4 world = parent * t.localMatrix();  // as Transform::localToWorldMatrix composes it
    for (const auto& c : object->components())
      if (auto* r = dynamic_cast<const MeshRenderer*>(c.get()); r && !r->destroyed() && r->enabled() && r->material) {
        const Vec3 at{world.m[12], world.m[13], world.m[14]};
        items_.push_back({r, world, (at - eye).length()});
      }
    collect(t.children(), world, eye);
  }
}

void SceneRenderer::drawItem(const Mat4& viewProjection, const Mat4& world, int shape, Color color, unsigned texture,
                             Vec2 uvScale) {
  const Mat4 mvp = viewProjection * world;
  const Mat4 n = world.normalMatrix();
  const float normal3[9] = {n.at(0, 0), n.at(1, 0), n.at(2, 0), n.at(0, 1), n.at(1, 1),
                            n.at(2, 1), n.at(0, 2), n.at(1, 2), n.at(2, 2)};
  glUniformMatrix4fv(uMvp_, 1, GL_FALSE, mvp.m);
  glUniformMatrix4fv(uModel_, 1, GL_FALSE, world.m);
  glUniformMatrix3fv(uNormal_, 1, GL_FALSE, normal3);
  glUniform4f(uColor_, color.r, color.g, color.b, color.a);
  glUniform1i(uTextured_, texture ? 1 : 0);
  glUniform2f(uUvScale_, uvScale.x, uvScale.y);
  if (texture) glBindTexture(GL_TEXTURE_2D, texture);
  // Our shapes wind clockwise as the camera sees their outside; a mirroring scale flips that.
  glFrontFace(world.determinant3() < 0 ? GL_CCW : GL_CW);
  const Mesh& m = meshes_[static_cast<std::size_t>(shape)];
  glBindVertexArray(m.vao);
  glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr);
  ++shapesDrawn_;
}

void SceneRenderer::draw(const Engine& engine, const Viewport& viewport, TextureCache& textures, long long frame) {
  shapesDrawn_ = 0;
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  const Camera* camera = Camera::main(engine);
  const Color sky = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  if (!camera) return;

  const Vec3 eye = camera->transform().position();
  items_.clear();
  collect(engine.roots(), Mat4::identity(), eye);

  Vec3 lightDir = Quat::euler(50, -30, 0).rotate({0, 0, 1});
  Color lightColor{1.0f, 0.96f, 0.9f, 1}, ambient{0.42f, 0.45f, 0.5f, 1};
  std::vector<GameObject*> stack(engine.roots().rbegin(), engine.roots().rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy() || o->destroyed()) continue;
    if (auto* light = o->GetComponent<Light>(); light && light->enabled()) {
      lightDir = o->transform().rotation().rotate({0, 0, 1});
      lightColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                    light->color.b * light->intensity, 1};
      ambient = light->ambient;
      break;
    }
    const auto& children = o->transform().children();
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }

  const Mat4 viewProjection = camera->projectionMatrix() * camera->viewMatrix();
  glUseProgram(program_.id());
  const float len = std::max(lightDir.length(), 1e-6f);
  glUniform3f(uLightDir_, lightDir.x / len, lightDir.y / len, lightDir.z / len);
  glUniform3f(uLightColor_, lightColor.r, lightColor.g, lightColor.b);
  glUniform3f(uAmbient_, ambient.r, ambient.g, ambient.b);
  glUniform3f(uEye_, eye.x, eye.y, eye.z);
  glUniform3f(uFogColor_, sky.r, sky.g, sky.b);
  glUniform2f(uFog_, camera->farClipPlane * 0.25f, camera->farClipPlane * 0.9f);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  if (camera->drawGround) {
    // Follows the camera in whole cells so that it always reaches the fog.
    const float size = camera->farClipPlane * 2.0f;
    const float cell = size / 10.0f;
    const Vec3 centre{std::round(eye.x / cell) * cell, -0.02f, std::round(eye.z / cell) * cell};
    const Mat4 world = Mat4::trs(centre, Quat::identity(), {size / 10.0f, 1, size / 10.0f});
    drawItem(viewProjection, world, static_cast<int>(PrimitiveShape::Plane), camera->groundColor, 0, {1, 1});
  }

  std::vector<const Item*> transparent;
  for (const Item& item : items_) {
    const Material& m = *item.renderer->material;
    if (m.color.a < 1.0f) {
      transparent.push_back(&item);
      continue;
    }
    const GlTexture* tex = textures.forSprite(m.texture, frame);
    drawItem(viewProjection, item.world, static_cast<int>(item.renderer->shape), m.color, tex ? tex->id : 0,
             m.textureScale);
  }
  if (!transparent.empty()) {
    std::sort(transparent.begin(), transparent.end(), [](const Item* a, const Item* b) { return a->distance > b->distance; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Item* item : transparent) {
      const Material& m = *item->renderer->material;
      const GlTexture* tex = textures.forSprite(m.texture, frame);
      drawItem(viewProjection, item->world, static_cast<int>(item->renderer->shape), m.color, tex ? tex->id : 0,
               m.textureScale);
    }
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
}

}  // namespace ct::desktop
