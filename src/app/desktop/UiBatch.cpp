/*
 * Queues triangles and cuts them into runs, a run being a stretch of vertices that share one
 * texture and one scissor rectangle. setClip, setTexture and setPlain close the current run before
 * they change state, so vertices keep the state they were added under. Nothing reaches the card
 * until end, which draws the runs in the order they were queued, so later triangles cover earlier
 * ones. It needs init once with a GL context current, then begin, the shapes and end for each
 * pass; begin drops whatever was queued.
 */
#include "app/desktop/UiBatch.h"

#include <algorithm>
#include <cstddef>

#include "app/desktop/Gl.h"
#include "app/desktop/GlTexture.h"
#include "runtime/render/Matrix.h"

namespace ct::desktop {
namespace {

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
})";

const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; })";

// Untextured panels: a software renderer spends most of a panel's cost on the texture fetch.
const char* kPlainFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; })";

}  // namespace

UiBatch::~UiBatch() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiBatch::init(std::string& error) {
  if (!program_.build(kUiVertex, kUiFragment, error) || !plain_.build(kUiVertex, kPlainFragment, error)) return false;
  projection_ = program_.uniform("uProjection");
  plainProjection_ = plain_.uniform("uProjection");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // The buffer must be bound before the attribute pointers are set: the vertex array records which
  // buffer each pointer reads from, and end relies on that record.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
  // glUniform1i writes to the program in use, hence this call first. Unit 0 matches the
  // GL_TEXTURE0 that end makes active.
  glUseProgram(program_.id());
  glUniform1i(program_.uniform("uTexture"), 0);
  return true;
}

void UiBatch::begin(const Viewport& viewport) {
  viewport_ = viewport;
  drawCalls_ = 0;
  clip_.reset();
  scissor_ = {viewport.x, viewport.y, viewport.width, viewport.height};
  texture_ = 0;
  vertices_.clear();
  runs_.clear();
  runStart_ = 0;
}

void UiBatch::setClip(const std::optional<UiRect>& clip) {
  const bool same = clip.has_value() == clip_.has_value() &&
                    (!clip || (clip->x == clip_->x && clip->y == clip_->y && clip->width == clip_->width &&
                               clip->height == clip_->height));
  if (same) return;
  // Closed while scissor_ still holds the old rectangle, since closeRun copies it into the run.
  closeRun();
  clip_ = clip;
  if (!clip) {
    scissor_ = {viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    return;
  }
  const auto r = viewport_.toPixels(*clip);
  // The clip is cut down to the viewport, so nothing is drawn into the bars around it. With a
  // viewport from x 100 to 900 and a clip from 50 to 250, the scissor starts at 100 and is 150
  // wide.
  const int left = std::max(r.x, viewport_.x), bottom = std::max(r.y, viewport_.y);
  const int right = std::min(r.x + r.width, viewport_.x + viewport_.width);
  const int top = std::min(r.y + r.height, viewport_.y + viewport_.height);
  // A clip wholly outside the viewport would give a negative size, which glScissor rejects; it
  // becomes 0 here and end skips the run.
  scissor_ = {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

void UiBatch::setTexture(const GlTexture& texture) {
  if (texture.id == texture_) return;
  closeRun();
  texture_ = texture.id;
}

void UiBatch::setPlain() {
  if (texture_ == 0) return;
  closeRun();
  texture_ = 0;
}

void UiBatch::triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  for (const Vertex* v : {&a, &b, &c}) vertices_.push_back(*v);
}

void UiBatch::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c) {
  // v runs down the picture: (u0, v0) is the top-left texel, drawn at (x0, y1).
  const Vertex bl{x0, y0, u0, v1, c.r, c.g, c.b, c.a}, br{x1, y0, u1, v1, c.r, c.g, c.b, c.a};
  const Vertex tr{x1, y1, u1, v0, c.r, c.g, c.b, c.a}, tl{x0, y1, u0, v0, c.r, c.g, c.b, c.a};
  triangle(bl, br, tr);
  triangle(bl, tr, tl);
}

void UiBatch::closeRun() {
  // State changes with no triangles between them leave no empty run behind.
  if (vertices_.size() == runStart_) return;
  runs_.push_back({runStart_, vertices_.size() - runStart_, texture_, scissor_});
  runStart_ = vertices_.size();
}

void UiBatch::end() {
  closeRun();
  const bool warm = warmPlain_ && !plainDrawn_;
  if (warm) {
    // A triangle of no area: the software renderer still builds the code for the program and
    // state it is drawn with, in this frame rather than in the first with a plain panel.
    const Vertex nothing{0, 0, 0, 0, 0, 0, 0, 0};
    // Queued last and with the whole viewport as scissor, so a clip left set cannot make the loop
    // below skip it. Drawing it sets plainDrawn_, which stops the warming.
    runs_.push_back({vertices_.size(), 3, 0, {viewport_.x, viewport_.y, viewport_.width, viewport_.height}, true});
    for (int i = 0; i < 3; ++i) vertices_.push_back(nothing);
  }
  if (runs_.empty()) return;
  glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
  glEnable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's coverage adds up properly: half-transparent
  // over opaque stays at 1, where GL_SRC_ALPHA for both would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const Mat4 projection = Mat4::orthographic(0, 1280, 0, 720, -1, 1);
  glUseProgram(plain_.id());
  glUniformMatrix4fv(plainProjection_, 1, GL_FALSE, projection.m);
  glUseProgram(program_.id());
  glUniformMatrix4fv(projection_, 1, GL_FALSE, projection.m);
  bool plain = false;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto bytes = vertices_.size() * sizeof(Vertex);
  // The capacity grows and never shrinks. The floor of 256 KiB holds 8192 vertices of 32 bytes, or
  // 1365 quads.
  if (bytes > bufferCapacity_) bufferCapacity_ = std::max<std::size_t>(bytes, 256 * 1024);
  // A fresh store each frame, so the card never waits for last frame's draws to finish.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  // Neither value can match a real run, so the first textured run binds its texture and the first
  // run drawn sets its scissor, whatever state was left by other drawing.
  unsigned bound = ~0u;
  Viewport::PixelRect scissor{-1, -1, -1, -1};
  for (const Run& run : runs_) {
    if (run.scissor.width <= 0 || run.scissor.height <= 0) continue;
    // plain mirrors which program is in use; it starts false because program_ was made current
    // last above.
    if ((run.texture == 0) != plain) glUseProgram((plain = run.texture == 0) ? plain_.id() : program_.id());
    plainDrawn_ = plainDrawn_ || plain;
    if (run.texture != 0 && run.texture != bound) glBindTexture(GL_TEXTURE_2D, bound = run.texture);
    if (run.scissor.x != scissor.x || run.scissor.y != scissor.y || run.scissor.width != scissor.width ||
        run.scissor.height != scissor.height) {
      scissor = run.scissor;
      glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    drawCalls_ += !run.warmUp;
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace ct::desktop
