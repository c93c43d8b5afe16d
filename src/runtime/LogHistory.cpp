/*
 * Keeps recent log lines in a fixed ring of slots. The total count picks the slot to overwrite and
 * tells writeTo where the oldest kept line is.
 */
#include "runtime/LogHistory.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace ct {
namespace {

struct Slot {
  char text[LogHistory::kLineBytes];
  std::atomic<int> length{0};
};

Slot g_slots[LogHistory::kLines];
std::atomic<unsigned> g_written{0};  // lines remembered since the start

// A write may take only part of the data, so it goes on from where it stopped; an error or a zero
// result gives up.
void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

// The log calls this under its own lock, so slots are written by one thread at a time.
void LogHistory::remember(std::string_view line) {
  const unsigned index = g_written.load(std::memory_order_relaxed);
  Slot& slot = g_slots[index % kLines];
  const std::size_t length = std::min(line.size(), static_cast<std::size_t>(kLineBytes));
  slot.length.store(0, std::memory_order_relaxed);
  std::memcpy(slot.text, line.data(), length);
  // Release pairs with the acquire in writeTo: a reader that sees this length also sees the text
  // copied before it.
  slot.length.store(static_cast<int>(length), std::memory_order_release);
  g_written.store(index + 1, std::memory_order_release);
}

void LogHistory::writeTo(int fd) {
  const unsigned written = g_written.load(std::memory_order_acquire);
  // After 250 lines this is 150, so slots 50 to 99 are written first, then 0 to 49.
  const unsigned first = written > kLines ? written - kLines : 0;
  for (unsigned i = first; i < written; ++i) {
    const Slot& slot = g_slots[i % kLines];
    writeAll(fd, slot.text, static_cast<std::size_t>(slot.length.load(std::memory_order_acquire)));
    writeAll(fd, "\n", 1);
  }
}

void LogHistory::clear() { g_written.store(0, std::memory_order_release); }

}  // namespace ct
