#include "platform/picture/PictureCacheWriter.h"

#include "platform/analytics/TaskThread.h"
#include "runtime/MainLoopQueue.h"

namespace ct {

PictureCacheWriter::PictureCacheWriter(PictureCache cache, TaskThread& worker, MainLoopQueue& queue)
    : cache_(std::move(cache)), worker_(worker), queue_(queue) {}

void PictureCacheWriter::save(std::string name, std::shared_ptr<const Picture> picture, Done done) {
  auto finish = [&queue = queue_, done = std::move(done)](std::optional<std::string> error) mutable {
    queue.post([done = std::move(done), error = std::move(error)]() mutable {
      if (done) done(std::move(error));
    });
  };
  if (!isSafeCacheName(name)) return finish("unsafe picture file name");
  if (!picture) return finish("no picture to save");
  worker_.post([cache = cache_, name = std::move(name), picture = std::move(picture), finish = std::move(finish)]() mutable {
    auto error = cache.save(name, *picture);
    // The last reference may be ours: a large picture is freed here, not on the main loop.
    picture.reset();
    finish(std::move(error));
  });
}

}  // namespace ct
