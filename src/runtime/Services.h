#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace ct {

// Narrow services the game reaches through the engine (web client, analytics client, ...).
// The application installs the real ones; a test installs its own.
class Services {
 public:
  template <class T>
  void set(std::shared_ptr<T> service) {
    map_[typeid(T)] = std::move(service);
  }
  template <class T>
  T* get() const {
    auto it = map_.find(typeid(T));
    return it == map_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  std::shared_ptr<T> shared() const {
    auto it = map_.find(typeid(T));
    return it == map_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> map_;
};

}  // namespace ct
