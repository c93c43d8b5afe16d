#pragma once
#include <memory>

namespace ct {

// Every object and component carries a life token; a Weak<T> sees it expire when its
// target is destroyed, so a stale reference reads as null instead of dangling.
using LifeToken = std::shared_ptr<const bool>;

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* target) : target_(target), token_(target ? target->lifeToken() : LifeToken{}) {}  // NOLINT

  T* get() const { return token_.expired() ? nullptr : target_; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  void reset() { *this = Weak(); }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const bool> token_;
};

}  // namespace ct
