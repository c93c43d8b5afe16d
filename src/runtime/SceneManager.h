#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ct {

class Engine;

// Progress of a scene loaded in the background.
struct AsyncOperation {
  bool isDone = false;
  bool cancelled = false;  // done without loading: a later request took its place, or the scene is unknown
  float progress = 0.0f;
};

// Scenes registered by name with a builder, in build order. Loads happen at the end of the
// frame that asked for them: every object not marked to survive is destroyed, then the
// builder creates the new scene. A background load finishes at the end of the next frame.
class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;

  void Register(std::string name, Builder builder);
  bool Has(std::string_view name) const;
  const std::vector<std::string>& names() const { return order_; }

  // False (and a log line) for a scene that is not registered. A request takes the place of
  // one still pending; a background load that is superseded or refused is done as cancelled.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

  const std::string& activeSceneName() const { return active_; }
  int activeSceneBuildIndex() const;

 private:
  friend class Engine;
  struct Pending {
    std::string name;
    std::shared_ptr<AsyncOperation> operation;
    int framesToWait = 0;
  };
  const Builder* builder(std::string_view name) const;
  void replacePending(Pending next);

  std::vector<std::string> order_;
  std::vector<std::pair<std::string, Builder>> builders_;
  std::optional<Pending> pending_;
  std::string active_;
};

}  // namespace ct
