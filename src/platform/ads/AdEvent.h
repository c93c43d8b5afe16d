#pragma once
#include <functional>
#include <vector>

namespace ct {

// An SDK callback slot: handlers are attached with `add` and all run, in order, when the
// SDK raises it. A handler may attach more handlers; they run from the next raise on.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  void add(Handler handler) { handlers_.push_back(std::move(handler)); }
  void clear() { handlers_.clear(); }
  std::size_t size() const { return handlers_.size(); }
  void raise(Args... args) const {
    auto copy = handlers_;
    for (auto& h : copy) h(args...);
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace ct
