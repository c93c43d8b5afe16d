#pragma once
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/analytics/TaskThread.h"
#include "platform/picture/PictureCacheReader.h"
#include "platform/picture/PictureCacheWriter.h"
#include "runtime/ui/Sprite.h"

namespace ct {

class Engine;

namespace promo {

// The promotion pictures of a run, kept off the main loop: saving (scaling down, encoding,
// writing) and decoding run on one worker thread, in the order asked, and their results come
// back through the main loop's queue. Decoded pictures stay on a shelf of bounded size, so
// showing one again costs nothing.
class PromoPictures : public std::enable_shared_from_this<PromoPictures> {
 public:
  // The largest place a promotion picture is shown in: the full-screen promotion on the
  // 1280x720 reference canvas. Pictures are kept at most that large, on file and on the shelf.
  static constexpr PictureBox kDisplayBox{1280, 720};
  static constexpr std::size_t kShelfBytes = 64u * 1024 * 1024;

  // The engine's, made the first time it is asked for.
  static PromoPictures& of(Engine& engine);

  PromoPictures(PictureCache cache, MainLoopQueue& queue);
  ~PromoPictures();
  PromoPictures(const PromoPictures&) = delete;
  PromoPictures& operator=(const PromoPictures&) = delete;

  // Decoded already: the sprite, else none.
  SpriteRef find(const std::string& name);
  // A cached file of that name is there (a safe name, a regular file).
  bool cached(const std::string& name) const;
  // Decodes the cached file off the main loop; `then` runs on the main loop with the sprite,
  // or none when it could not be decoded (logged). Asking again while it decodes decodes once.
  void fetch(const std::string& name, std::function<void(SpriteRef)> then);
  // Writes the picture off the main loop; `then` runs on the main loop with true once the
  // file is there (the picture is then on the shelf too), false when it could not be written.
  void save(std::string name, std::shared_ptr<const Picture> picture, std::function<void(bool)> then);

  TaskThread& worker() { return worker_; }

 private:
  void shelve(const std::string& name, SpriteRef sprite);

  TaskThread worker_;
  PictureCache cache_;
  PictureCacheWriter writer_;
  PictureCacheReader reader_;
  std::list<std::pair<std::string, SpriteRef>> shelf_;  // most recently used first
  std::unordered_map<std::string, std::list<std::pair<std::string, SpriteRef>>::iterator> onShelf_;
  std::size_t shelfBytes_ = 0;
  std::unordered_map<std::string, std::vector<std::function<void(SpriteRef)>>> decoding_;
};

}  // namespace promo
}  // namespace ct
