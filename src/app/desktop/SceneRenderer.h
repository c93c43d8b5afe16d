#pragma once
#include <array>
#include <string>
#include <vector>

#include "app/desktop/GlProgram.h"
#include "app/desktop/Viewport.h"
#include "runtime/render/Matrix.h"

namespace ct {
class Engine;
class GameObject;
class MeshRenderer;
}  // namespace ct

namespace ct::desktop {

class TextureCache;

// The 3D view: every active shape through the active camera, lit by the scene's sun (or a
// default one), over a ground plane, fading into the sky with distance. Without a camera
// the view is only cleared.
class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool init(std::string& error);
  void draw(const Engine& engine, const Viewport& viewport, TextureCache& textures, long long frame);
  std::size_t shapesDrawn() const { return shapesDrawn_; }

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  struct Item {
    const MeshRenderer* renderer;
    Mat4 world;
    float distance;
  };
  void collect(const std::vector<GameObject*>& level, const Mat4& parent, const Vec3& eye);
  void drawItem(const Mat4& viewProjection, const Mat4& world, int shape, Color color, unsigned texture, Vec2 uvScale);

  GlProgram program_;
  std::array<Mesh, 5> meshes_{};
  int uMvp_ = -1, uModel_ = -1, uNormal_ = -1, uColor_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1,
      uTextured_ = -1, uUvScale_ = -1, uEye_ = -1, uFogColor_ = -1, uFog_ = -1;
  std::vector<Item> items_;
  std::size_t shapesDrawn_ = 0;
};

}  // namespace ct::desktop
