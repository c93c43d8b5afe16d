#include "app/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "app/desktop/Gl.h"
#include "app/desktop/SceneShaders.h"
#include "app/desktop/TextureCache.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/render/BlobShadow.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Frustum.h"
#include "runtime/render/GroundShadows.h"
#include "runtime/render/Light.h"
#include "runtime/render/MergedShapes.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/RenderIndex.h"

namespace ct::desktop {
namespace {

constexpr int kInstanceAttrib = 4;  // 4-7 model, 8-10 normal matrix, 11 colour, 12 uv scale
constexpr int kPlane = static_cast<int>(PrimitiveShape::Plane);
// Metres (as the reference view sees them) beyond which still ground shadows are left out.
constexpr float kGroundShadowReach = 90.0f;
// A software rasteriser starts on what it has been given only at a flush: handing it the
// nearest squares every few thousand triangles lets its threads fill them in while the calling
// thread still shades the vertices of the far ones. (Fewer, larger batches cost each a pass
// over every tile.)
constexpr std::size_t kTrianglesPerFlush = 6000;

std::array<float, kPrimitiveShapeCount> radiiOf(const ShapeSet& shapes) {
  std::array<float, kPrimitiveShapeCount> radii{};
  for (std::size_t s = 0; s < shapes.size(); ++s)
    for (const auto& v : shapes[s][0].vertices)
      radii[s] = std::max(radii[s], std::sqrt(v.px * v.px + v.py * v.py + v.pz * v.pz));
  return radii;
}


// What shadows lie on: one square as large as the plane shape (10 m), two triangles where
// the plane has two hundred, since the vertex work is the calling thread's.
ShapeMesh shadowQuad() {
  ShapeMesh quad;
  for (const auto& [u, v] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}})
    quad.vertices.push_back({(u - 0.5f) * 10, 0, (v - 0.5f) * 10, 0, 1, 0, u, v});
  quad.indices = {0, 1, 2, 0, 2, 3};
  return quad;
}

}  // namespace

SceneRenderer::SceneRenderer() {
  for (int s = 0; s < kPrimitiveShapeCount; ++s)
    for (int d = 0; d < kShapeDetails; ++d)
      shapeData_[static_cast<std::size_t>(s)][static_cast<std::size_t>(d)] = makeShapeMesh(static_cast<PrimitiveShape>(s), d);
  cache_ = std::make_unique<SceneCache>(radiiOf(shapeData_));
}

SceneRenderer::~SceneRenderer() {
  cache_.reset();  // its block meshes go while the context is still current
  merged_.clear();
  auto release = [](Mesh& m) {
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
  };
  for (auto& details : meshes_)
    for (Mesh& m : details) release(m);
  release(shadowQuad_);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

void SceneRenderer::upload(const ShapeMesh& data, Mesh& m) {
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
  for (int a = kInstanceAttrib; a <= kInstanceAttrib + 8; ++a) {
    glEnableVertexAttribArray(static_cast<GLuint>(a));
    glVertexAttribDivisor(static_cast<GLuint>(a), 1);
  }
  glBindVertexArray(0);
  m.indexCount = static_cast<int>(data.indices.size());
}

bool SceneRenderer::init(std::string& error) {
  using namespace sceneShaders;
  if (!instancedPlain_.build(kInstancedVertex, kPlainFragment, false, error) ||
      !instancedTextured_.build(kInstancedVertex, kTexturedFragment, false, error) ||
      // The shadow switch of the vertex stage also passes an unlit shape's colour through.
      !unlitPlain_.build(kInstancedVertex, kPlainFragment, true, error) ||
      !unlitTextured_.build(kInstancedVertex, kTexturedFragment, true, error) ||
      !shadows_.build(kInstancedVertex, kShadowFragment, true, error) ||
      !mergedPlain_.build(kMergedVertex, kMergedPlainFragment, false, error) ||
      !mergedTextured_.build(kMergedVertex, kMergedTexturedFragment, false, error) || !sky_.init(error))
    return false;
  glGenBuffers(1, &instanceBuffer_);
  for (std::size_t s = 0; s < meshes_.size(); ++s)
    for (std::size_t d = 0; d < kShapeDetails; ++d) upload(shapeData_[s][d], meshes_[s][d]);
  upload(shadowQuad(), shadowQuad_);
  return true;
}

SceneRenderer::Instance SceneRenderer::instanceOf(const Mat4& world, Color color, Vec2 uvScale) {
  Instance in;
  std::copy(std::begin(world.m), std::end(world.m), in.model);
  const Mat4 n = world.normalMatrix();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) in.normal[c * 3 + r] = n.at(r, c);
  in.color[0] = color.r;
  in.color[1] = color.g;
  in.color[2] = color.b;
  in.color[3] = color.a;
  in.uvScale[0] = uvScale.x;
  in.uvScale[1] = uvScale.y;
  return in;
}

bool SceneRenderer::Shading::build(const char* vertex, const char* fragment, bool shadow, std::string& error) {
  if (!program.build(vertex, fragment, error)) return false;
  uViewProjection = program.uniform("uViewProjection");
  uLightDir = program.uniform("uLightDir");
  uLightColor = program.uniform("uLightColor");
  uAmbient = program.uniform("uAmbient");
  uEye = program.uniform("uEye");
  uForward = program.uniform("uForward");
  uFogColor = program.uniform("uFogColor");
  uFog = program.uniform("uFog");
  glUseProgram(program.id());
  glUniform1i(program.uniform("uTexture"), 0);
  glUniform1i(program.uniform("uShadow"), shadow ? 1 : 0);
  return true;
}

void SceneRenderer::use(const Shading& shading) {
  if (current_ == shading.program.id()) return;
  current_ = shading.program.id();
  glUseProgram(current_);
}

void SceneRenderer::Shading::set(const FrameLight& f) const {
  glUseProgram(program.id());
  glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, f.viewProjection.m);
  glUniform3f(uLightDir, f.lightDir.x, f.lightDir.y, f.lightDir.z);
  glUniform3f(uLightColor, f.lightColor.r, f.lightColor.g, f.lightColor.b);
  glUniform3f(uAmbient, f.ambient.r, f.ambient.g, f.ambient.b);
  glUniform3f(uEye, f.eye.x, f.eye.y, f.eye.z);
  glUniform3f(uForward, f.forward.x, f.forward.y, f.forward.z);
  glUniform3f(uFogColor, f.fogColor.r, f.fogColor.g, f.fogColor.b);
  glUniform2f(uFog, f.fog.x, f.fog.y);
}

namespace {

// A shape's texture repeats across it as often as its material's scale says.
// Set once: changing a texture's state makes a software renderer check it again at its next draw.
void bindTiling(const GlTexture& texture) {
  glBindTexture(GL_TEXTURE_2D, texture.id);
  if (texture.tiles) return;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // One mip level a pixel, not a blend of two: half the texel reads for the rasteriser.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  texture.tiles = true;
}

// Shadows and see-through shapes: blended over what is drawn, leaving its depth as it is.
void blendOverWhatIsDrawn() {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
}

}  // namespace

void SceneRenderer::drawStatic(TextureCache& textures, long long frame, const Frustum& frustum, const Vec3& eye, float reach,
                               const BlockMesh::Sunlight& sun) {
  glFrontFace(GL_CW);
  std::vector<std::pair<float, const BlockMesh*>> visible;
  for (StaticBlock& block : cache_->blocks()) {
    if (block.dirty || !block.mesh || !(block.mesh->sun == sun)) {
      block.mesh = bakeBlock(block, *cache_, shapeData_, sun, arena_);
      ++blocksMerged_;
      block.dirty = false;
    }
    const BlockMesh& mesh = *block.mesh;
    if (mesh.shapes > 0 && frustum.containsBox(mesh.low, mesh.high)) visible.emplace_back(mesh.distanceFrom(eye), &mesh);
  }
  // Nearest first: what they hide fails the depth test before it is shaded.
  std::sort(visible.begin(), visible.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // A texture not drawn last frame (gone, perhaps) leaves its batch.
  std::erase_if(staticBatches_, [](const StaticBatch& b) { return b.indices.empty(); });
  for (StaticBatch& batch : staticBatches_) {
    batch.indices.clear();
    batch.cuts.clear();
  }
  auto batchFor = [&](const GlTexture* texture) -> StaticBatch& {
    for (StaticBatch& batch : staticBatches_)
      if (batch.texture == texture) return batch;
    return staticBatches_.emplace_back(StaticBatch{texture, {}, {}});
  };
  for (const auto& [distance, mesh] : visible) {
    const auto tier = static_cast<std::size_t>(BlockMesh::tierAt(distance * reach));
    const auto seen = mesh->facingsSeenFrom(eye);
    for (const BlockMesh::Group& g : mesh->groups) {
      const BlockMesh::Tier& t = g.tiers[tier];
      StaticBatch& batch = batchFor(textures.forSprite(g.texture, frame));
      const std::size_t before = batch.indices.size();
      for (std::size_t f = 0; f < BlockMesh::kFacings; ++f) {
        const BlockMesh::Range& r = t.facings[f];
        if (!seen[f] || r.indexCount == 0) continue;
        const auto from = g.indices.begin() + r.firstIndex;
        batch.indices.insert(batch.indices.end(), from, from + r.indexCount);
      }
      if (batch.indices.size() == before) continue;
      shapesDrawn_ += t.shapes;
      // Every few thousand triangles, a place where the draw may be cut for a flush.
      const std::size_t lastCut = batch.cuts.empty() ? 0 : batch.cuts.back();
      if (batch.indices.size() - lastCut >= kTrianglesPerFlush * 3) batch.cuts.push_back(batch.indices.size());
    }
  }
  // Plain colours first (most of the town), each texture's blocks still nearest first.
  std::stable_partition(staticBatches_.begin(), staticBatches_.end(), [](const StaticBatch& b) { return !b.texture; });
  std::size_t streamed = 0;
  for (StaticBatch& batch : staticBatches_) {
    batch.first = streamed;
    streamed += batch.indices.size();
  }
  if (streamed == 0) return;
  arena_.stream(streamed);
  for (const StaticBatch& batch : staticBatches_) arena_.write(batch.first, batch.indices);
  for (const StaticBatch& batch : staticBatches_) {
    if (batch.indices.empty()) continue;
    use(batch.texture ? mergedTextured_ : mergedPlain_);
    if (batch.texture) bindTiling(*batch.texture);
    std::size_t from = 0;
    for (std::size_t i = 0; i <= batch.cuts.size(); ++i) {
      const std::size_t to = i < batch.cuts.size() ? batch.cuts[i] : batch.indices.size();
      if (to == from) continue;
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(to - from), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>((batch.first + from) * sizeof(std::uint32_t)));
      ++drawCalls_;
      trianglesDrawn_ += (to - from) / 3;
      if (i < batch.cuts.size()) glFlush();
      from = to;
    }
  }
}

const MergedMesh& SceneRenderer::mergedMesh(const MergedShapes& group, int detail, long long frame) {
  std::unique_ptr<MergedMesh>& mesh = merged_[group.revision() * kShapeDetails + static_cast<std::uint64_t>(detail)];
  if (!mesh) mesh = bakeMerged(group, shapeData_, detail, kInstanceAttrib);
  mesh->lastDrawn = frame;
  return *mesh;
}

// A group hidden, gone or set anew leaves its mesh behind: kept a second, in case it is back.
void SceneRenderer::dropUnusedMerged(long long frame) {
  std::erase_if(merged_, [&](const auto& entry) { return entry.second->lastDrawn + 60 < frame; });
}

void SceneRenderer::pointAtInstances(std::size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  const std::size_t base = first * sizeof(Instance);
  auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(static_cast<GLuint>(kInstanceAttrib + c), 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, model) + static_cast<std::size_t>(c) * 4 * sizeof(float)));
  for (int c = 0; c < 3; ++c)
    glVertexAttribPointer(static_cast<GLuint>(kInstanceAttrib + 4 + c), 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, normal) + static_cast<std::size_t>(c) * 3 * sizeof(float)));
  glVertexAttribPointer(kInstanceAttrib + 7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
  glVertexAttribPointer(kInstanceAttrib + 8, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, uvScale)));
}

void SceneRenderer::drawRuns(const std::vector<Run>& runs, TextureCache& textures, long long frame) {
  for (const Run& run : runs) {
    const Mesh& m = run.shadow || run.merged ? shadowQuad_ : meshes_[static_cast<std::size_t>(run.shape)][static_cast<std::size_t>(run.detail)];
    const GlTexture* tex = run.shadow || run.merged ? nullptr : textures.forSprite(run.texture, frame);
    if (run.shadow)
      use(shadows_);
    else if (run.unlit)
      use(tex ? unlitTextured_ : unlitPlain_);
    else
      use(tex ? instancedTextured_ : instancedPlain_);
    if (tex) bindTiling(*tex);
    // Our shapes wind clockwise as the camera sees their outside; a mirroring scale flips that.
    glFrontFace(run.mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(run.merged ? run.merged->vao : m.vao);
    pointAtInstances(run.first);
    if (!run.merged) {
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(run.count));
      ++drawCalls_;
      trianglesDrawn_ += static_cast<std::size_t>(m.indexCount / 3) * run.count;
      continue;
    }
    for (const MergedMesh::Chunk& chunk : run.merged->chunks) {
      glDrawElementsInstancedBaseVertex(GL_TRIANGLES, chunk.indexCount, GL_UNSIGNED_SHORT,
                                        reinterpret_cast<void*>(static_cast<std::size_t>(chunk.firstIndex) * sizeof(std::uint16_t)),
                                        static_cast<GLsizei>(run.count), chunk.baseVertex);
      ++drawCalls_;
      trianglesDrawn_ += static_cast<std::size_t>(chunk.indexCount / 3) * run.count;
    }
  }
}

void SceneRenderer::warmUp() {
  warmed_ = true;
  const std::uint8_t texels[4 * 4 * 4] = {};
  GlTexture texture = uploadTexture(texels, 4, 4, 4, true);
  bindTiling(texture);
  // One instance shrunk to a point: its triangles have no area, but each draw still has the
  // program and state it would need made ready.
  const Instance point = instanceOf(Mat4::trs({0, -1000, 0}, Quat::identity(), {0, 0, 0}), {1, 1, 1, 0.5f}, {1, 1});
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(Instance), &point, GL_STREAM_DRAW);
  const Mesh& quad = shadowQuad_;
  glBindVertexArray(quad.vao);
  pointAtInstances(0);
  auto draw = [&](const Shading& shading) {
    use(shading);
    glDrawElementsInstanced(GL_TRIANGLES, quad.indexCount, GL_UNSIGNED_SHORT, nullptr, 1);
  };
  // As the opaque shapes are drawn, then as the shadows and see-through shapes are.
  for (bool seeThrough : {false, true}) {
    if (seeThrough) blendOverWhatIsDrawn();
    for (const Shading* shading : {&instancedPlain_, &instancedTextured_, &unlitPlain_, &unlitTextured_}) draw(*shading);
  }
  glDisable(GL_CULL_FACE);
  draw(shadows_);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  deleteTexture(texture);
}

void SceneRenderer::update(const Engine& engine) {
  const Camera* camera = Camera::main(engine);
  cache_->update(engine, camera ? camera->transform().position() : Vec3{});
}

void SceneRenderer::clear(const Viewport& viewport) {
  shapesDrawn_ = drawCalls_ = trianglesDrawn_ = 0;
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::draw(const Engine& engine, const Viewport& viewport, TextureCache& textures, long long frame) {
  clear(viewport);
  const Camera* camera = Camera::main(engine);
  if (!camera) return;

  const Vec3 eye = camera->transform().position();

  Vec3 lightDir = Quat::euler(50, -30, 0).rotate({0, 0, 1});
  Color lightColor{1.0f, 0.96f, 0.9f, 1}, ambient{0.42f, 0.45f, 0.5f, 1};
  if (const Light* light = Light::sun(engine)) {
    lightDir = light->transform().rotation().rotate({0, 0, 1});
    lightColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                  light->color.b * light->intensity, 1};
    ambient = light->ambient;
  }

  FrameLight f;
  f.viewProjection = camera->projectionMatrix() * camera->viewMatrix();
  const float len = std::max(lightDir.length(), 1e-6f);
  f.lightDir = lightDir * (1.0f / len);
  f.lightColor = lightColor;
  f.ambient = ambient;
  f.eye = eye;
  f.forward = camera->transform().rotation().rotate({0, 0, 1});
  f.fogColor = camera->horizon();
  f.fog = {camera->fogStart, std::max(camera->fogEnd, camera->fogStart)};
  const Frustum frustum(f.viewProjection);
  // Pixels a radian of the view spans at this size (times the bias), and distances as the
  // reference view sees them.
  const float pixelsPerRadian = std::max(lodBias, 1e-3f) * static_cast<float>(viewport.height) * 0.5f /
                                std::tan(std::max(camera->fieldOfView, 1.0f) * 0.00872665f);
  const float reach = BlockMesh::kReferencePixelsPerRadian / pixelsPerRadian;
  glVertexAttrib4f(3, 1, 1, 1, 1);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  for (const Shading* s : {&instancedPlain_, &instancedTextured_, &unlitPlain_, &unlitTextured_, &shadows_, &mergedPlain_, &mergedTextured_})
    s->set(f);
  current_ = mergedTextured_.program.id();
  if (!warmed_) warmUp();
  drawStatic(textures, frame, frustum, eye, reach, {f.lightDir, f.lightColor, f.ambient});

  instances_.clear();
  std::vector<Run> opaque, shadows, clear;
  if (camera->drawGround) {
    // Follows the camera in whole cells so that it always reaches the horizon.
    const float size = camera->farClipPlane * 2.0f;
    const float cell = size / 10.0f;
    const Vec3 centre{std::round(eye.x / cell) * cell, -0.02f, std::round(eye.z / cell) * cell};
    opaque.push_back({kPlane, 0, nullptr, false, false, false, instances_.size(), 1});
    instances_.push_back(instanceOf(Mat4::trs(centre, Quat::identity(), {size / 10.0f, 1, size / 10.0f}),
                                    camera->groundColor, {1, 1}));
  }

  // A single shape, or a group of merged shapes with its placement.
  struct Visible {
    const PlacedShape* shape;
    float distance;
    int detail;
    bool mirrored;
    const MergedMesh* merged = nullptr;
    Mat4 world;
  };
  std::vector<Visible> solid, seeThrough, solidMerged;
  for (const PlacedShape& s : cache_->moving()) {
    if (!frustum.containsSphere(s.centre, s.radius)) continue;
    const float distance = (s.centre - eye).length();
    // Under a pixel across: left out; small on screen: fewer sides round its curves.
    const int detail = distance <= s.radius ? 0 : detailFor(s.radius, s.roundRadius, distance, pixelsPerRadian);
    if (detail < 0) continue;
    const Visible v{&s, distance, detail, s.world.determinant3() < 0, nullptr, {}};
    (s.renderer->material->color.a < 1.0f ? seeThrough : solid).push_back(v);
  }
  for (const MergedShapes* group : RenderIndex::of(engine).merged()) {
    if (!group->isActiveAndEnabled() || group->parts().empty()) continue;
    const Mat4 world = group->transform().localToWorldMatrix();
    const MergedMesh& full = mergedMesh(*group, 0, frame);
    const Vec3 centre = world.transformPoint(full.centre);
    const float radius = full.radius * world.largestScale(), distance = (centre - eye).length();
    if (!frustum.containsSphere(centre, radius)) continue;
    // Its round parts lose sides with distance as a single shape of its size would.
    int detail = distance <= radius ? 0 : detailFor(radius, radius, distance, pixelsPerRadian);
    if (detail < 0) continue;
    detail = std::clamp(detail + group->coarser, 0, kShapeDetails - 1);
    const MergedMesh& mesh = detail == 0 ? full : mergedMesh(*group, detail, frame);
    const Visible v{nullptr, distance, detail, world.determinant3() < 0, &mesh, world};
    (mesh.seeThrough ? seeThrough : solidMerged).push_back(v);
  }
  dropUnusedMerged(frame);
  auto keyOf = [](const Visible& v) {
    const Material& m = *v.shape->renderer->material;
    return std::make_tuple(static_cast<int>(v.shape->renderer->shape), v.detail, m.texture.get(), v.mirrored, m.unlit);
  };
  std::sort(solid.begin(), solid.end(), [&](const Visible& a, const Visible& b) { return keyOf(a) < keyOf(b); });
  std::sort(seeThrough.begin(), seeThrough.end(), [](const Visible& a, const Visible& b) { return a.distance > b.distance; });
  // Neighbours with the same shape, texture, facing and lighting share one instanced draw.
  auto add = [&](std::vector<Run>& runs, const Visible& v) {
    if (v.merged) {
      runs.push_back({kPlane, 0, nullptr, v.mirrored, false, false, instances_.size(), 1, v.merged});
      instances_.push_back(instanceOf(v.world, {1, 1, 1, 1}, {1, 1}));
      shapesDrawn_ += v.merged->shapes;
      return;
    }
    const MeshRenderer& r = *v.shape->renderer;
    const Material& m = *r.material;
    if (!runs.empty() && runs.back().shape == static_cast<int>(r.shape) && runs.back().detail == v.detail &&
        runs.back().texture == m.texture && runs.back().mirrored == v.mirrored && !runs.back().shadow &&
        !runs.back().merged && runs.back().unlit == m.unlit && runs.back().first + runs.back().count == instances_.size())
      ++runs.back().count;
    else
      runs.push_back({static_cast<int>(r.shape), v.detail, m.texture, v.mirrored, false, m.unlit, instances_.size(), 1});
    instances_.push_back(instanceOf(v.shape->world, m.color, m.textureScale));
    ++shapesDrawn_;
  };
  for (const Visible& v : solid) add(opaque, v);
  for (const Visible& v : solidMerged) add(opaque, v);
  static const std::vector<BlobShadow*> kNoShadows;
  static const std::vector<GroundShadows*> kNoGroundShadows;
  // The plane shape is 10 m across, scaled to the shadow's size; its colour's red carries
  // the length over the width, which the shadow's shading rounds the ends by.
  auto addShadow = [&](const Vec3& centre, const Quat& turn, float width, float length, float opacity) {
    if (shadows.empty()) shadows.push_back({kPlane, 0, nullptr, false, true, false, instances_.size(), 0});
    ++shadows.back().count;
    const float aspect = std::max(1.0f, length / std::max(width, 1e-3f));
    instances_.push_back(instanceOf(Mat4::trs(centre, turn, {width / 10.0f, 1, length / 10.0f}), {aspect, 0, 0, opacity}, {1, 1}));
  };
  for (BlobShadow* blob : drawShadows ? RenderIndex::of(engine).shadows() : kNoShadows) {
    if (!blob->isActiveAndEnabled() || blob->radius <= 0) continue;
    const Vec3 at = blob->transform().position();
    const float height = std::max(0.0f, at.y - blob->groundHeight);
    const float fade = blob->fadeHeight > 0 ? std::clamp(1.0f - height / blob->fadeHeight, 0.0f, 1.0f) : 1.0f;
    if (fade <= 0 || blob->opacity <= 0) continue;
    const Vec3 centre{at.x, blob->groundHeight + 0.03f, at.z};
    if (!frustum.containsSphere(centre, blob->radius)) continue;
    addShadow(centre, Quat::identity(), blob->radius * 2, blob->radius * 2, blob->opacity * fade);
  }
  for (const GroundShadows* still : drawShadows ? RenderIndex::of(engine).groundShadows() : kNoGroundShadows) {
    if (!still->isActiveAndEnabled()) continue;
    // Like a block's small shapes, they are left out where they would be a few pixels.
    for (const GroundShadows::Patch& p : still->patches)
      if ((p.centre - eye).length() * reach < kGroundShadowReach && frustum.containsSphere(p.centre, std::max(p.width, p.length) / 2))
        addShadow(p.centre, Quat::euler(0, p.heading, 0), p.width, p.length, p.opacity);
  }
  for (const Visible& v : seeThrough) add(clear, v);

  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::size_t bytes = instances_.size() * sizeof(Instance);
  if (bytes > instanceCapacity_) instanceCapacity_ = std::max<std::size_t>(bytes * 2, 64 * 1024);
  // A fresh store each frame, so the card never waits for last frame's draws to finish.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());

  drawRuns(opaque, textures, frame);
  sky_.draw(*camera);
  current_ = 0;  // the sky used its own
  blendOverWhatIsDrawn();
  glDisable(GL_CULL_FACE);
  drawRuns(shadows, textures, frame);
  glEnable(GL_CULL_FACE);
  drawRuns(clear, textures, frame);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
}

}  // namespace ct::desktop
