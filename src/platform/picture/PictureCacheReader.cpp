/*
 * Loads a cached picture in two hops: a worker task reads, decodes and shrinks it, then a queued
 * task hands the result to the callback. The worker task carries its own copies of the cache, box
 * and name; the queue is held by reference.
 */
#include "platform/picture/PictureCacheReader.h"

#include "platform/analytics/TaskThread.h"
#include "runtime/MainLoopQueue.h"

namespace ct {

PictureCacheReader::PictureCacheReader(PictureCache cache, TaskThread& worker, MainLoopQueue& queue, PictureBox box)
    : cache_(std::move(cache)), worker_(worker), queue_(queue), box_(box) {}

void PictureCacheReader::load(std::string name, Done done) {
  worker_.post([cache = cache_, box = box_, name = std::move(name), &queue = queue_, done = std::move(done)]() mutable {
    auto decoded = cache.load(name);
    std::shared_ptr<const Picture> picture;
    // On failure the pointer stays null, so the callback gets either a picture or an error text.
    if (decoded.ok())
      picture = std::make_shared<const Picture>(fitsIn(decoded.picture, box) ? std::move(decoded.picture)
                                                                            : shrinkToFit(decoded.picture, box));
    queue.post([done = std::move(done), picture = std::move(picture), error = std::move(decoded.error)]() mutable {
      if (done) done(std::move(picture), std::move(error));
    });
  });
}

}  // namespace ct
