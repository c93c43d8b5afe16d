/*
 * Hands out component storage from slabs, with one free list per size class. A request first takes
 * a freed slot of its class, then the next bytes of the current slab, then a new slab; a release
 * puts the slot at the head of its list. One mutex guards the lists and the slab position.
 */
#include "runtime/ComponentMemory.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CT_PLAIN_COMPONENT_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CT_PLAIN_COMPONENT_HEAP 1
#endif
#endif

namespace ct::componentMemory {
namespace {

#ifndef CT_PLAIN_COMPONENT_HEAP
constexpr std::size_t kLargest = 1024;  // bigger components come from the ordinary heap
constexpr std::size_t kGranule = 16;
constexpr std::size_t kSlabBytes = 64 * 1024;

// The link is written into the freed slot itself, so the lists need no nodes of their own; the
// smallest slot, 16 bytes, has room for it.
struct FreeSlot {
  FreeSlot* next;
};

class Slabs {
 public:
  void* allocate(std::size_t size) {
    // Rounds up to whole granules: 40 bytes give index 3, a 48-byte slot.
    const std::size_t index = (size + kGranule - 1) / kGranule;
    std::lock_guard lock(mutex_);
    if (FreeSlot* slot = free_[index]) {
      free_[index] = slot->next;
      return slot;
    }
    const std::size_t bytes = index * kGranule;
    if (!slab_ || left_ < bytes) {
      slab_ = static_cast<char*>(::operator new(kSlabBytes, std::align_val_t{64}));
      left_ = kSlabBytes;
      slabs_.push_back(slab_);
    }
    void* block = slab_;
    slab_ += bytes;
    left_ -= bytes;
    return block;
  }

  void release(void* block, std::size_t size) noexcept {
    // The size must be the one allocated with, or the slot joins the wrong list and may be handed
    // out too small.
    const std::size_t index = (size + kGranule - 1) / kGranule;
    std::lock_guard lock(mutex_);
    auto* slot = static_cast<FreeSlot*>(block);
    slot->next = free_[index];
    free_[index] = slot;
  }

 private:
  std::mutex mutex_;
  std::array<FreeSlot*, kLargest / kGranule + 1> free_{};
  std::vector<char*> slabs_;  // kept reachable; they live as long as the process
  char* slab_ = nullptr;
  std::size_t left_ = 0;
};

// Never destroyed: a component may outlive static destruction.
Slabs& slabs() {
  static Slabs* instance = new Slabs;
  return *instance;
}
#endif

}  // namespace

void* allocate(std::size_t size) {
#ifndef CT_PLAIN_COMPONENT_HEAP
  if (size <= kLargest) return slabs().allocate(size);
#endif
  return ::operator new(size);
}

void release(void* block, std::size_t size) noexcept {
#ifndef CT_PLAIN_COMPONENT_HEAP
  if (size <= kLargest) return slabs().release(block, size);
#endif
  ::operator delete(block, size);
}

}  // namespace ct::componentMemory
