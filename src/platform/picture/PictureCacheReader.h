#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/picture/PictureCache.h"
#include "platform/picture/PictureFit.h"

namespace ct {

class MainLoopQueue;
class TaskThread;

// Decodes cached pictures without holding up the main loop: reading and decoding a large
// PNG takes a good part of a second, so it runs on `worker`, and `done` runs later on the main
// loop, once per load, with the picture (scaled down to `box` when larger) or the error text.
// `worker` and `queue` must outlive the reader.
class PictureCacheReader {
 public:
  using Done = std::function<void(std::shared_ptr<const Picture> picture, std::string error)>;

  PictureCacheReader(PictureCache cache, TaskThread& worker, MainLoopQueue& queue, PictureBox box = {});

  void load(std::string name, Done done);

 private:
  const PictureCache cache_;
  TaskThread& worker_;
  MainLoopQueue& queue_;
  const PictureBox box_;
};

}  // namespace ct
