/*
 * Checks the queue that carries work from other threads to the main loop. Posting only stores a
 * task; step() runs the stored tasks before the components' hooks, in posting order. Tasks posted
 * by a running task wait for the next frame, and one that throws is logged without stopping the
 * rest.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Probe.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/MainLoopQueue.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class MainLoop : public EngineFixture {
 protected:
  MainLoopQueue& queue() { return engine().mainLoop(); }
  Journal journal;
};

TEST_F(MainLoop, PostedWorkRunsInOrderBeforeTheFramesComponentsAndLaterPostsWaitAFrame) {
  // Turns fixed steps off, so no FixedUpdate lines appear in the expected lists.
  engine().time().fixedDeltaTime = 0;
  engine().CreateObject("Screen").AddComponent<Probe>(journal, "screen");
  journal.take();
  queue().post([this] { journal.note("first"); });
  std::thread worker([this] {
    queue().post([this] { journal.note("second"); });
    queue().post([this] {
      journal.note("third");
      queue().post([this] { journal.note("posted while draining"); });
    });
  });
  // Joining first makes the pending count exact and puts the worker's posts in place before the
  // frame runs.
  worker.join();
  EXPECT_EQ(queue().pending(), 3u);

  step();
  EXPECT_EQ(journal.take(), (std::vector<std::string>{"first", "second", "third", "screen.Start", "screen.Update",
                                                      "screen.LateUpdate"}));
  EXPECT_EQ(queue().pending(), 1u);
  step();
  EXPECT_EQ(journal.take(),
            (std::vector<std::string>{"posted while draining", "screen.Update", "screen.LateUpdate"}));
  EXPECT_EQ(queue().drain(), 0u);
}

TEST_F(MainLoop, WorkersPostingWhileTheLoopRunsLoseNothingAndKeepTheirOwnOrder) {
  constexpr int kWorkers = 4, kTasks = 5000;
  // One list per worker, written only by tasks running inside step(), so it needs no lock although
  // the posts come from other threads.
  std::vector<std::vector<int>> seen(kWorkers);
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&, w] {
      for (int i = 0; i < kTasks; ++i) queue().post([&seen, w, i] { seen[static_cast<std::size_t>(w)].push_back(i); });
    });
  std::size_t total = 0;
  // The frame limit turns a lost task into a failed count below instead of an endless loop.
  for (int frame = 0; frame < 100000 && total < std::size_t{kWorkers} * kTasks; ++frame) {
    step();
    total = 0;
    for (const auto& s : seen) total += s.size();
  }
  for (auto& t : workers) t.join();
  step();
  for (int w = 0; w < kWorkers; ++w) {
    SCOPED_TRACE(w);
    const auto& s = seen[static_cast<std::size_t>(w)];
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kTasks));
    for (int i = 0; i < kTasks; ++i) ASSERT_EQ(s[static_cast<std::size_t>(i)], i);
  }
}

TEST_F(MainLoop, ATaskThatThrowsIsLoggedAndTheRestOfTheBatchStillRuns) {
  LogCapture log;
  queue().post([this] { journal.note("before"); });
  queue().post([] { throw std::runtime_error("disk gone"); });
  // Not a std::exception, so there is no text to log and the line ends after "failed".
  queue().post([] { throw 7; });
  queue().post([this] { journal.note("after"); });
  ASSERT_NO_THROW(step());
  EXPECT_EQ(journal.take(), (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(log.lines(LogLevel::Error),
            (std::vector<std::string>{"Main-loop task failed: disk gone", "Main-loop task failed"}));
}

}  // namespace
}  // namespace ct::test
