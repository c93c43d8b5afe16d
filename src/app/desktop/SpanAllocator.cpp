/*
 * Tracks which units of a store are free in a map ordered by first unit. take cuts runs from it
 * and give merges them back, so free runs never touch as long as each span is given back once and
 * unchanged.
 */
#include "app/desktop/SpanAllocator.h"

#include <algorithm>
#include <iterator>

namespace ct::desktop {

SpanAllocator::Span SpanAllocator::take(std::size_t count) {
  if (count == 0) return {};
  auto fit = std::find_if(free_.begin(), free_.end(), [&](const auto& run) { return run.second >= count; });
  if (fit == free_.end()) {
    // Grow, joining the free run that reaches the end of the store, if there is one.
    std::size_t start = capacity_;
    if (!free_.empty() && std::prev(free_.end())->first + std::prev(free_.end())->second == capacity_) {
      start = std::prev(free_.end())->first;
      free_.erase(std::prev(free_.end()));
    }
    // With capacity 100, its last 20 free, taking 50 starts at 80 and needs 130; doubling gives
    // 200, and 130 to 200 becomes free.
    const std::size_t grown = std::max(capacity_ * 2, start + count);
    if (grown > start + count) free_.emplace(start + count, grown - start - count);
    capacity_ = grown;
    used_ += count;
    return {start, count};
  }
  const Span span{fit->first, count};
  // Inserting into a map leaves fit valid, so the rest is added before the old run goes.
  if (fit->second > count) free_.emplace(fit->first + count, fit->second - count);
  free_.erase(fit);
  used_ += count;
  return span;
}

void SpanAllocator::give(Span span) {
  if (span.count == 0) return;
  used_ -= span.count;
  auto [at, added] = free_.emplace(span.first, span.count);
  auto next = std::next(at);
  if (next != free_.end() && at->first + at->second == next->first) {
    at->second += next->second;
    free_.erase(next);
  }
  if (at != free_.begin()) {
    auto before = std::prev(at);
    if (before->first + before->second == at->first) {
      before->second += at->second;
      free_.erase(at);
    }
  }
}

}  // namespace ct::desktop
