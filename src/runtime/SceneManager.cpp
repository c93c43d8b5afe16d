/*
 * Keeps scene builders by name and at most one pending load. The load calls check that the scene
 * is registered and record a request without running its builder; Engine, as a friend, has access
 * to that request.
 */
#include "runtime/SceneManager.h"

#include <algorithm>

#include "runtime/Log.h"

namespace ct {

void SceneManager::Register(std::string name, Builder builder) {
  // Must run before the builder is stored, while Has can still tell a new name from a known one.
  // Registering a name again swaps its builder and keeps its build index.
  if (!Has(name)) order_.push_back(name);
  for (auto& [n, b] : builders_)
    if (n == name) {
      b = std::move(builder);
      return;
    }
  builders_.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::Has(std::string_view name) const { return builder(name) != nullptr; }

// The result points into builders_, so a Register that adds a name can invalidate it.
const SceneManager::Builder* SceneManager::builder(std::string_view name) const {
  for (const auto& [n, b] : builders_)
    if (n == name) return &b;
  return nullptr;
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!Has(name)) {
    Log::error("Scene '" + std::string(name) + "' is not registered and cannot be loaded");
    return false;
  }
  replacePending(Pending{std::string(name), nullptr, 0});
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(order_.size())) {
    Log::error("No scene at build index " + std::to_string(buildIndex));
    return false;
  }
  return LoadScene(order_[static_cast<std::size_t>(buildIndex)]);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto operation = std::make_shared<AsyncOperation>();
  if (!Has(name)) {
    Log::error("Scene '" + std::string(name) + "' is not registered and cannot be loaded");
    // An unknown scene still yields an operation, already finished, so callers can wait on isDone
    // without a null check.
    operation->isDone = operation->cancelled = true;
    return operation;
  }
  replacePending(Pending{std::string(name), operation, 1});
  return operation;
}

// The last request wins; one it takes the place of is done, as cancelled, so nothing waits on it for ever.
void SceneManager::replacePending(Pending next) {
  if (pending_ && pending_->operation) pending_->operation->isDone = pending_->operation->cancelled = true;
  pending_ = std::move(next);
}

int SceneManager::activeSceneBuildIndex() const {
  auto it = std::find(order_.begin(), order_.end(), active_);
  // Gives -1 while active_ is not a registered name.
  return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

}  // namespace ct
