#pragma once
#include <cstddef>
#include <map>

namespace ct::desktop {

// Hands out runs of units (vertices, indices) from one growing store and takes them back,
// joining free neighbours. What grows the store is the caller's: it compares `capacity()`
// before and after `take`.
class SpanAllocator {
 public:
  struct Span {
    std::size_t first = 0, count = 0;
    bool operator==(const Span&) const = default;
  };
  // The first free run that fits `count`; when none does, the store grows (at least doubling)
  // and the run is taken from its end.
  Span take(std::size_t count);
  // A span given back may be taken again. An empty span is ignored.
  void give(Span span);
  std::size_t capacity() const { return capacity_; }
  std::size_t used() const { return used_; }

 private:
  std::map<std::size_t, std::size_t> free_;  // first unit -> count
  std::size_t capacity_ = 0, used_ = 0;
};

}  // namespace ct::desktop
