#pragma once
#include <chrono>
#include <thread>

namespace ct::testing {

// Polls `condition` until it holds or `limit` has passed; a bounded wait for work that
// finishes on another thread.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace ct::testing
