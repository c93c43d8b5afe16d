#pragma once
#include <cstddef>

namespace ct {

// Storage for components: slabs of their own, one size class per 16 bytes, so the
// components the frame walks over lie close together in creation order instead of
// scattered between objects, names and life tokens. Freed slots are reused by the next
// component of their size; slabs stay for the rest of the run. Safe from any thread.
// Address-sanitizer builds use the ordinary heap so that every stale access is still caught.
namespace componentMemory {
void* allocate(std::size_t size);
void release(void* block, std::size_t size) noexcept;
}  // namespace componentMemory

}  // namespace ct
