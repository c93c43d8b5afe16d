/*
 * Checks that saving a picture is asynchronous: the call queues work, a worker thread scales and
 * writes the picture, and the completion comes back through the main loop queue. The tests play
 * the main loop by draining that queue themselves, and a gate can hold the worker to show the
 * state before any work is done. Completions write into a Saved record that has to outlive them.
 * The last test covers teardown, where the order in which writer, worker and queue go away
 * matters.
 */
#include "platform/picture/PictureCacheWriter.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

#include "platform/analytics/TaskThread.h"
#include "platform/picture/TestPictures.h"
#include "runtime/MainLoopQueue.h"
#include "support/TempDir.h"

namespace ct {
namespace {

std::string fileName(std::size_t i) {
  std::string name = "p";
  name += std::to_string(i);
  name += ".png";
  return name;
}

using namespace std::chrono_literals;

// Calls are counted rather than flagged so that a completion delivered twice is noticed.
struct Saved {
  int calls = 0;
  std::optional<std::string> error;
  std::shared_ptr<const Picture> picture;
  std::thread::id thread;
};

PictureCacheWriter::Done record(Saved& saved) {
  // The record is captured by reference, so it must stay alive and in place until the completion
  // has run.
  return [&saved](std::optional<std::string> error, std::shared_ptr<const Picture> picture) {
    ++saved.calls;
    saved.error = std::move(error);
    saved.picture = std::move(picture);
    saved.thread = std::this_thread::get_id();
  };
}

// Plays the main loop until `saved` has its completion (about 10 s at most).
bool drainUntilDone(MainLoopQueue& queue, const Saved& saved) {
  // Sleeps only after a drain that ran nothing; 1000 rounds of 10 ms give the 10 s limit.
  for (int frame = 0; frame < 1000 && saved.calls == 0; ++frame) {
    if (queue.drain() == 0) std::this_thread::sleep_for(10ms);
  }
  return saved.calls > 0;
}

class PictureCacheWriterTest : public ::testing::Test {
 protected:
  // Holds the worker until `release` is called, so a test sees what the call alone did.
  void occupyWorker() {
    // A promise hands out its future only once, so a test can call this a single time. share()
    // makes the captured future copyable, and with it the lambda.
    worker.post([gate = gate_.get_future().share()] { gate.wait(); });
  }
  void release() { gate_.set_value(); }

  // Declaration order counts here: the writer is built from the three members above it and, being
  // declared after them, is destroyed before them.
  test::TempDir dir;
  PictureCache cache{dir / "pictures"};
  MainLoopQueue queue;
  TaskThread worker;
  PictureCacheWriter writer{cache, worker, queue};

 private:
  // Declared last, so destroyed first. If a test stops before release(), destroying the
  // unfulfilled promise still ends the wait, and the worker can finish before it is torn down.
  std::promise<void> gate_;
};

TEST_F(PictureCacheWriterTest, TheCallOnlyQueuesAndTheCompletionRunsOnTheMainLoop) {
  occupyWorker();
  const auto picture = std::make_shared<const Picture>(test::patternPicture(64, 48));
  Saved saved;
  writer.save("promo.png", picture, record(saved));
  // With the worker held, not even the folder exists, so neither the constructors nor the call
  // itself touched the disk.
  EXPECT_FALSE(cache.exists("promo.png"));
  EXPECT_FALSE(std::filesystem::exists(cache.folder()));
  EXPECT_EQ(queue.drain(), 0u);

  release();
  ASSERT_TRUE(drainUntilDone(queue, saved));
  EXPECT_EQ(saved.calls, 1);
  EXPECT_EQ(saved.error, std::nullopt);
  EXPECT_EQ(saved.thread, std::this_thread::get_id());
  auto loaded = cache.load("promo.png");
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  EXPECT_EQ(loaded.picture.rgba, picture->rgba);
  // Compares the pointers, not the pixels.
  EXPECT_EQ(saved.picture, picture) << "a picture that fits is written as it is, not copied";
}

// The cache keeps pictures at the size they are shown: a larger one is scaled down on the
// worker, and the completion hands back what was written.
TEST(PictureCacheWriterBoxTest, ALargerPictureIsWrittenAtTheSizeOfItsBox) {
  test::TempDir dir;
  PictureCache cache(dir / "pictures");
  MainLoopQueue queue;
  TaskThread worker;
  // The width decides the scale: 64/640 = 0.1 is less than 36/200 = 0.18, so 640x200 becomes
  // 64x20.
  PictureCacheWriter writer(cache, worker, queue, PictureBox{64, 36});
  Saved saved;
  writer.save("wide.png", std::make_shared<const Picture>(test::solidPicture(640, 200, 10, 200, 30)), record(saved));
  ASSERT_TRUE(drainUntilDone(queue, saved));
  ASSERT_EQ(saved.error, std::nullopt);
  ASSERT_TRUE(saved.picture);
  EXPECT_EQ(saved.picture->width, 64);
  EXPECT_EQ(saved.picture->height, 20);
  auto loaded = cache.load("wide.png");
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  EXPECT_EQ(loaded.picture.width, 64);
  EXPECT_EQ(loaded.picture.rgba, test::solidPicture(64, 20, 10, 200, 30).rgba);
}

TEST_F(PictureCacheWriterTest, RefusalsAlsoArriveLaterAndOnce) {
  struct Case {
    std::string name;
    std::shared_ptr<const Picture> picture;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"../escape.png", std::make_shared<const Picture>(test::patternPicture(4, 4)), "unsafe picture file name"},
      {"none.png", nullptr, "no picture to save"},
  };
  for (const auto& c : cases) {
    Saved saved;
    writer.save(c.name, c.picture, record(saved));
    // Even a request that could be refused at once must not run its completion inside the call.
    EXPECT_EQ(saved.calls, 0) << c.name;
    ASSERT_TRUE(drainUntilDone(queue, saved)) << c.name;
    EXPECT_EQ(saved.calls, 1) << c.name;
    EXPECT_EQ(saved.error, c.error) << c.name;
  }
  EXPECT_FALSE(std::filesystem::exists(cache.folder()));
}

TEST(PictureCacheWriterShutdownTest, SavesQueuedWhenTheWriterGoesAreStillWrittenAndReported) {
  test::TempDir dir;
  PictureCache cache(dir / "pictures");
  // Sized once and never resized, because each queued completion holds a reference to its element.
  // It also outlives the queue declared below.
  std::vector<Saved> saved(3);
  {
    MainLoopQueue queue;
    {
      TaskThread worker;
      PictureCacheWriter writer(cache, worker, queue);
      for (std::size_t i = 0; i < saved.size(); ++i)
        writer.save(fileName(i), std::make_shared<const Picture>(test::patternPicture(32, 32)),
                    record(saved[i]));
    }
    // Writer and worker are gone by now, but nothing has drained the queue, so no completion may
    // have run yet.
    for (const auto& s : saved) EXPECT_EQ(s.calls, 0);
  }
  // The test never drains, so these completions must have run by the time the queue's destructor
  // returned.
  for (std::size_t i = 0; i < saved.size(); ++i) {
    EXPECT_EQ(saved[i].calls, 1);
    EXPECT_EQ(saved[i].error, std::nullopt);
    EXPECT_TRUE(cache.exists(fileName(i)));
  }
}

}  // namespace
}  // namespace ct
