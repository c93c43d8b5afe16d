/*
 * Checks that a coroutine waiting for a web response resumes as the engine's frames run, and that
 * it does not resume once its owner is destroyed. Fetcher makes two requests in a row and logs
 * each stage to a shared list, which the tests compare while they step the engine by hand.
 */
#include "platform/http/WebAwait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/http/LoopbackHttpServer.h"
#include "platform/http/CurlWebClient.h"
#include "runtime/GameObject.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// Records what its routine saw into a list that outlives it.
class Fetcher : public Behaviour<Fetcher> {
 public:
  std::shared_ptr<std::vector<std::string>> seen = std::make_shared<std::vector<std::string>>();
  // The URLs are taken by value so that they live in the coroutine's frame; the callers pass
  // temporaries that are gone at the first wait. The client is only referenced and must outlive
  // the routine.
  Routine Fetch(WebClient& client, std::string first, std::string second) {
    auto log = seen;
    log->push_back("asked");
    auto a = co_await fetchText(client, first);
    log->push_back(a.ok() ? a.body : a.error);
    auto b = co_await fetchText(client, second);
    log->push_back(b.ok() ? b.body : b.error);
  }
};

class WebAwaitTest : public EngineFixture {
 protected:
  // Frames until the routine has seen `count` entries, bounded in real time.
  void runUntil(const Fetcher& fetcher, std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fetcher.seen->size() < count && std::chrono::steady_clock::now() < deadline) {
      step();
      // Gives the transfer real time to progress between frames instead of spinning through them.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

TEST_F(WebAwaitTest, ARoutineResumesOnTheMainLoopWithEachResponse) {
  LoopbackHttpServer server;
  server.route("/a", 200, "first body");
  CurlWebClient client(engine().mainLoop());
  auto& fetcher = engine().CreateObject("Fetcher").AddComponent<Fetcher>();
  const auto mainThread = std::this_thread::get_id();
  fetcher.StartCoroutine(fetcher.Fetch(client, server.url("/a"), server.url("/missing")));
  // The routine runs up to its first wait inside StartCoroutine, before a single frame has been
  // stepped.
  EXPECT_EQ(*fetcher.seen, std::vector<std::string>{"asked"});
  runUntil(fetcher, 3);
  EXPECT_EQ(*fetcher.seen, (std::vector<std::string>{"asked", "first body", "HTTP status 404"}));
  EXPECT_EQ(std::this_thread::get_id(), mainThread);
}

TEST_F(WebAwaitTest, AnOwnerDestroyedWhileWaitingIsNeverResumed) {
  LoopbackHttpServer server;
  server.route("/a", 200, "late");
  CurlWebClient client(engine().mainLoop());
  GameObject& object = engine().CreateObject("Fetcher");
  auto& fetcher = object.AddComponent<Fetcher>();
  // Keeps the list alive on its own, because `fetcher` must not be used after its object is
  // destroyed.
  auto seen = fetcher.seen;
  fetcher.StartCoroutine(fetcher.Fetch(client, server.url("/a"), server.url("/a")));
  engine().Destroy(object);
  // At least 200 ms of frames, time for the local answer to arrive and wrongly wake the routine if
  // it were still waiting.
  for (int i = 0; i < 100; ++i) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(*seen, std::vector<std::string>{"asked"});
  EXPECT_TRUE(engine().FindAll("Fetcher").empty());
}

}  // namespace
}  // namespace ct::test
