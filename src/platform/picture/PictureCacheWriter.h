#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/picture/PictureCache.h"
#include "platform/picture/PictureFit.h"

namespace ct {

class MainLoopQueue;
class TaskThread;

// Saves pictures into a PictureCache without holding up the main loop: encoding a large
// picture and the fsyncs of the atomic replace take seconds, so they run on `worker`, and
// `done` runs later on the main loop, once per save, with the error text or nothing and the
// picture as it was written. A picture larger than `box` is scaled down to it first, on the
// worker too: the cache keeps pictures at the size they are shown.
// The call itself only checks the name and queues the work; the picture is shared, never
// copied. `worker` and `queue` must outlive the writer; the worker finishes queued saves
// before it stops, and their completions still reach the queue.
class PictureCacheWriter {
 public:
  using Done = std::function<void(std::optional<std::string> error, std::shared_ptr<const Picture> saved)>;

  PictureCacheWriter(PictureCache cache, TaskThread& worker, MainLoopQueue& queue, PictureBox box = {});

  void save(std::string name, std::shared_ptr<const Picture> picture, Done done);

  const PictureCache& cache() const { return cache_; }

 private:
  const PictureCache cache_;
  TaskThread& worker_;
  MainLoopQueue& queue_;
  const PictureBox box_;
};

}  // namespace ct
