/*
 * Saves a picture in two hops: a worker task shrinks, encodes and writes it, then a queued task
 * reports the outcome. Requests refused up front skip the worker but report through the same
 * queue.
 */
#include "platform/picture/PictureCacheWriter.h"

#include "platform/analytics/TaskThread.h"
#include "runtime/MainLoopQueue.h"

namespace ct {

PictureCacheWriter::PictureCacheWriter(PictureCache cache, TaskThread& worker, MainLoopQueue& queue, PictureBox box)
    : cache_(std::move(cache)), worker_(worker), queue_(queue), box_(box) {}

void PictureCacheWriter::save(std::string name, std::shared_ptr<const Picture> picture, Done done) {
  // Both the refusals and the worker end here, so done never runs inside the call to save itself.
  // It moves done out, so it may be called only once.
  auto finish = [&queue = queue_, done = std::move(done)](std::optional<std::string> error,
                                                          std::shared_ptr<const Picture> saved) mutable {
    queue.post([done = std::move(done), error = std::move(error), saved = std::move(saved)]() mutable {
      if (done) done(std::move(error), std::move(saved));
    });
  };
  if (!isSafeCacheName(name)) return finish("unsafe picture file name", nullptr);
  if (!picture) return finish("no picture to save", nullptr);
  worker_.post([cache = cache_, box = box_, name = std::move(name), picture = std::move(picture),
                finish = std::move(finish)]() mutable {
    // The last reference may be ours: a large picture is freed here, not on the main loop.
    if (!fitsIn(*picture, box)) picture = std::make_shared<const Picture>(shrinkToFit(*picture, box));
    auto error = cache.save(name, *picture);
    // A failed save reports a null picture beside its error.
    if (error) picture.reset();
    finish(std::move(error), std::move(picture));
  });
}

}  // namespace ct
