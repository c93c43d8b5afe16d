/*
 * Keeps all vertices in one growing GPU buffer, with `spans_` deciding which vertices go where.
 * `add` takes a span, enlarges the buffer when the allocator's capacity changed, and uploads;
 * `remove` only gives the span back. Each frame `stream` binds the vertex array and sizes the
 * index buffer, then `write` fills it through that binding, so `stream` must come first.
 */
#include "app/desktop/BlockArena.h"

#include <cstddef>

#include "app/desktop/Gl.h"

namespace ct::desktop {

BlockArena::~BlockArena() {
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// The vertex array records the buffer bound when each attribute is set, so this must run again
// whenever `vbo_` is replaced. It records the index buffer's binding too.
void BlockArena::pointVertexArray() {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &ibo_);
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(BlockVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BlockVertex, px)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BlockVertex, u)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BlockVertex, r)));
  glBindVertexArray(0);
}

SpanAllocator::Span BlockArena::add(const std::vector<BlockVertex>& vertices) {
  // Read before `take`, which may raise the capacity; a difference afterwards means the GPU buffer
  // has to grow as well.
  const std::size_t room = spans_.capacity();
  const SpanAllocator::Span span = spans_.take(vertices.size());
  if (spans_.capacity() != room) {
    // Moved whole to a larger buffer, free runs too: what was given back may be taken again.
    unsigned bigger = 0;
    glGenBuffers(1, &bigger);
    glBindBuffer(GL_COPY_WRITE_BUFFER, bigger);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(spans_.capacity() * sizeof(BlockVertex)), nullptr,
                 GL_STATIC_DRAW);
    if (vbo_) {
      glBindBuffer(GL_COPY_READ_BUFFER, vbo_);
      // Offsets stay the same in the larger buffer, so spans and indices already handed out remain
      // valid.
      glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, static_cast<GLsizeiptr>(room * sizeof(BlockVertex)));
      glDeleteBuffers(1, &vbo_);
    }
    vbo_ = bigger;
    pointVertexArray();
  }
  if (!vertices.empty()) {
    glBindBuffer(GL_COPY_WRITE_BUFFER, vbo_);
    // A vertex is eight floats, 32 bytes, so a span starting at 100 is written from byte 3200.
    glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(span.first * sizeof(BlockVertex)),
                    static_cast<GLsizeiptr>(vertices.size() * sizeof(BlockVertex)), vertices.data());
  }
  return span;
}

void BlockArena::remove(const SpanAllocator::Span& span) { spans_.give(span); }

unsigned BlockArena::vertexArray() {
  if (!vao_) pointVertexArray();
  return vao_;
}

void BlockArena::stream(std::size_t count) {
  glBindVertexArray(vertexArray());
  // A fresh store each frame, so the one the last frame still draws from is not waited for.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(std::uint32_t)), nullptr, GL_STREAM_DRAW);
}

void BlockArena::write(std::size_t first, const std::vector<std::uint32_t>& indices) {
  if (indices.empty()) return;
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(std::uint32_t)),
                  static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data());
}

}  // namespace ct::desktop
