#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/BlockArena.h"
#include "app/desktop/BlockMesh.h"
#include "app/desktop/GlProgram.h"
#include "app/desktop/MergedMesh.h"
#include "app/desktop/SceneCache.h"
#include "app/desktop/ShapeMesh.h"
#include "app/desktop/SkyPass.h"
#include "app/desktop/Viewport.h"
#include "runtime/render/Matrix.h"
#include "runtime/ui/Sprite.h"

namespace ct {
class Engine;
class Frustum;
}

namespace ct::desktop {

class TextureCache;
struct GlTexture;

// The 3D view through the active camera: a sky, a ground plane, the town's static shapes
// merged block by block, everything else drawn as instances of its shape (a group of merged
// shapes as one mesh), blob shadows, then see-through shapes back to front; lit by the scene's sun (or a default one) and
// fading into the horizon with distance. What lies outside the camera's view is skipped.
// Without a camera the view is only cleared.
class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool init(std::string& error);
  // Brings the scene cache up to date with the engine; `draw` shows what it holds.
  void update(const Engine& engine);
  bool drawShadows = true;  // off at low quality
  // Round shapes keep their finer details this many times as far (fewer sides sooner below 1).
  float lodBias = 1.0f;
  void draw(const Engine& engine, const Viewport& viewport, TextureCache& textures, long long frame);
  // Only clears the view: for a frame whose UI hides it all.
  void clear(const Viewport& viewport);
  // Of the last frame: shapes drawn (the ground and shadows aside), draw calls made and
  // triangles sent (the sky's aside).
  std::size_t shapesDrawn() const { return shapesDrawn_; }
  std::size_t drawCalls() const { return drawCalls_; }
  std::size_t trianglesDrawn() const { return trianglesDrawn_; }
  // Squares of static shapes merged, all told.
  std::size_t blocksMerged() const { return blocksMerged_; }
  std::size_t blockVertices() const { return arena_.verticesHeld(); }
  const SceneCache& cache() const { return *cache_; }

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float uvScale[2];
  };
  struct Run {
    int shape, detail;
    SpriteRef texture;
    bool mirrored;
    bool shadow;
    bool unlit;
    std::size_t first, count;
    const MergedMesh* merged = nullptr;  // drawn instead of the shape
  };
  struct FrameLight {
    Mat4 viewProjection;
    Vec3 lightDir, eye, forward;
    Color lightColor, ambient, fogColor;
    Vec2 fog;
  };
  // One program (instanced shapes or merged blocks, by kind of surface) with its uniforms.
  struct Shading {
    GlProgram program;
    int uViewProjection = -1, uLightDir = -1, uLightColor = -1, uAmbient = -1, uEye = -1, uForward = -1, uFogColor = -1, uFog = -1;
    bool build(const char* vertex, const char* fragment, bool shadow, std::string& error);
    // Sets the frame's uniforms; they stay with the program for the frame.
    void set(const FrameLight& frame) const;
  };
  static void upload(const ShapeMesh& data, Mesh& mesh);
  static Instance instanceOf(const Mat4& world, Color color, Vec2 uvScale);
  // `reach` scales distances to what the reference view (60 degrees, 720 pixels) sees.
  void drawStatic(TextureCache& textures, long long frame, const Frustum& frustum, const Vec3& eye, float reach,
                  const BlockMesh::Sunlight& sun);
  void drawRuns(const std::vector<Run>& runs, TextureCache& textures, long long frame);
  // The instance attributes read from instance `first` of the instance buffer on.
  void pointAtInstances(std::size_t first);
  // The mesh of a group at a detail, made on first sight of its revision.
  const MergedMesh& mergedMesh(const MergedShapes& group, int detail, long long frame);
  void dropUnusedMerged(long long frame);
  void use(const Shading& shading);
  // Draws nothing visible with every program in every state the view uses, so that a
  // software rasteriser builds its code for each on the first frame of the view, not when a
  // see-through or unlit surface first shows in the middle of a ride.
  void warmUp();

  Shading instancedPlain_, instancedTextured_, unlitPlain_, unlitTextured_, shadows_, mergedPlain_, mergedTextured_;
  unsigned current_ = 0;  // the program in use
  bool warmed_ = false;
  SkyPass sky_;
  ShapeSet shapeData_;
  std::array<std::array<Mesh, kShapeDetails>, kPrimitiveShapeCount> meshes_{};
  Mesh shadowQuad_;
  unsigned instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
  BlockArena arena_;  // outlives the cache's block meshes, which are held in it
  std::unique_ptr<SceneCache> cache_;
  std::unordered_map<std::uint64_t, std::unique_ptr<MergedMesh>> merged_;  // by revision and detail
  std::vector<Instance> instances_;
  // The static blocks' index ranges of a frame to draw with one texture (none: plain colours).
  struct StaticBatch {
    const GlTexture* texture = nullptr;
    std::vector<std::uint32_t> indices;
    std::vector<std::size_t> cuts;  // where a flush may come, every few thousand triangles
    std::size_t first = 0;          // in the frame's index list, the batches one after another
  };
  std::vector<StaticBatch> staticBatches_;
  std::size_t shapesDrawn_ = 0, drawCalls_ = 0, trianglesDrawn_ = 0, blocksMerged_ = 0;
};

}  // namespace ct::desktop
