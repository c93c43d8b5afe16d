/*
 * Runs the web client against local servers and checks that each request completes once, on the
 * main loop, with the right outcome. Transfers run on worker threads and post their completions to
 * a MainLoopQueue; the test thread plays the main loop by draining it. The fixture covers ordinary
 * text and picture downloads. The shutdown tests use a server that never answers, so they can
 * destroy the client while transfers are still running or waiting.
 */
#include "platform/http/CurlWebClient.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/http/LoopbackHttpServer.h"
#include "platform/http/RawSocketServer.h"
#include "platform/picture/PictureCodec.h"
#include "platform/picture/TestPictures.h"
#include "runtime/Engine.h"
#include "runtime/MainLoopQueue.h"
#include "support/TempDir.h"

namespace ct {
namespace {

using namespace std::chrono_literals;

// Plays the main loop: drains once per "frame" until `done` holds or about 10 s passed.
template <class Done>
bool runFramesUntil(MainLoopQueue& queue, Done done) {
  // Checks again right after draining, so a finished wait does not cost another 10 ms.
  for (int frame = 0; frame < 1000 && !done(); ++frame) {
    queue.drain();
    if (!done()) std::this_thread::sleep_for(10ms);
  }
  return done();
}

// Waits without draining, so completions stay in the queue and a test can look at them before they
// run.
template <class Done>
bool waitFor(Done done) {
  for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(10ms);
  return done();
}

struct Outcome {
  // Counts calls rather than setting a flag, so that a completion run twice is noticed.
  int calls = 0;
  WebResponse response;
  std::thread::id thread;
};

// The callback holds a reference, so `outcome` must outlive the moment the completion runs or is
// dropped.
WebClient::Done record(Outcome& outcome) {
  return [&outcome](WebResponse response) {
    ++outcome.calls;
    outcome.response = std::move(response);
    outcome.thread = std::this_thread::get_id();
  };
}

class CurlWebClientTest : public ::testing::Test {
 protected:
  Outcome fetchText(const std::string& url) {
    Outcome outcome;
    client.getText(url, record(outcome));
    EXPECT_TRUE(runFramesUntil(queue, [&] { return outcome.calls > 0; }));
    return outcome;
  }
  Outcome fetchPicture(const std::string& url) {
    Outcome outcome;
    client.getPicture(url, record(outcome));
    EXPECT_TRUE(runFramesUntil(queue, [&] { return outcome.calls > 0; }));
    return outcome;
  }

  test::LoopbackHttpServer server;
  // Must be declared before the client, which uses it: members are destroyed in reverse order, so
  // the queue is still there when the client posts its last completions.
  MainLoopQueue queue;
  CurlWebClient client{queue};
};

TEST_F(CurlWebClientTest, CompletionWaitsForTheMainLoopAndRunsThereOnce) {
  server.route("/config.xml", 200, "<root/>", "text/xml");
  Outcome outcome;
  client.getText(server.url("/config.xml"), record(outcome));
  ASSERT_TRUE(waitFor([&] { return queue.pending() > 0; }));
  // The response has arrived and is queued, yet nothing may run until this thread drains.
  EXPECT_EQ(outcome.calls, 0);
  queue.drain();
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.thread, std::this_thread::get_id());
  EXPECT_TRUE(outcome.response.ok()) << outcome.response.error;
  EXPECT_EQ(outcome.response.status, 200);
  EXPECT_EQ(outcome.response.body, "<root/>");
  EXPECT_FALSE(outcome.response.picture);
  queue.drain();
  EXPECT_EQ(outcome.calls, 1);
}

TEST_F(CurlWebClientTest, TextErrorsCarryStatusAndText) {
  server.route("/gone", 404, "gone");
  const auto missing = fetchText(server.url("/gone"));
  EXPECT_EQ(missing.response.error, "HTTP status 404");
  EXPECT_EQ(missing.response.status, 404);
  // Nothing listens on this port, so no HTTP answer exists and the status stays 0, unlike the 404
  // above.
  const auto refused = fetchText("http://127.0.0.1:" + std::to_string(test::unusedLoopbackPort()) + "/");
  EXPECT_FALSE(refused.response.ok());
  EXPECT_EQ(refused.response.status, 0);
}

TEST_F(CurlWebClientTest, PngAndJpegDownloadsArriveDecoded) {
  const Picture original = test::patternPicture(48, 20);
  server.route("/promo.png", 200, encodePng(original).bytes, "image/png");
  test::JpegSpec spec;
  spec.width = 30;
  spec.height = 10;
  server.route("/icon.jpg", 200, test::writeJpeg(spec), "image/jpeg");

  const auto png = fetchPicture(server.url("/promo.png"));
  ASSERT_TRUE(png.response.ok()) << png.response.error;
  ASSERT_TRUE(png.response.picture);
  EXPECT_EQ(png.response.picture->width, 48);
  EXPECT_EQ(png.response.picture->rgba, original.rgba);
  EXPECT_TRUE(png.response.body.empty());

  // JPEG is lossy, so the size is compared here and not the pixels as for PNG.
  const auto jpeg = fetchPicture(server.url("/icon.jpg"));
  ASSERT_TRUE(jpeg.response.ok()) << jpeg.response.error;
  ASSERT_TRUE(jpeg.response.picture);
  EXPECT_EQ(jpeg.response.picture->width, 30);
  EXPECT_EQ(jpeg.response.picture->height, 10);
}

TEST_F(CurlWebClientTest, PictureFailuresHaveNoPicture) {
  const std::string png = encodePng(test::patternPicture(40, 40)).bytes;
  server.route("/damaged.png", 200, png.substr(0, png.size() / 2), "image/png");
  server.route("/page.html", 200, "<html>not a picture</html>", "text/html");
  // Sends a valid picture with the 404, to show that the status decides and the body is not
  // decoded.
  server.route("/missing.png", 404, png, "image/png");
  // The header announces a width of 5000, so the refusal must come from the announced size.
  server.route("/huge.png", 200, test::pngHeaderOnly(5000, 10), "image/png");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/damaged.png", "damaged PNG"},
      {"/page.html", "not a PNG or JPEG picture"},
      {"/missing.png", "HTTP status 404"},
      {"/huge.png", "picture too large"},
  };
  for (const auto& [path, error] : cases) {
    const auto outcome = fetchPicture(server.url(path));
    // Compares the beginning of the error, leaving room for details after it.
    EXPECT_EQ(outcome.response.error.rfind(error, 0), 0u) << path << ": " << outcome.response.error;
    EXPECT_FALSE(outcome.response.picture) << path;
  }
}

TEST_F(CurlWebClientTest, GuardedCompletionIsDroppedOnceItsOwnerIsGone) {
  server.route("/a", 200, "a");
  auto owner = std::make_shared<int>(0);
  auto gone = std::make_shared<int>(0);
  Outcome kept;
  Outcome dropped;
  client.getText(server.url("/a"), guardedBy(owner, record(kept)));
  client.getText(server.url("/a"), guardedBy(gone, record(dropped)));
  // Completions run in drain() alone, so the owner is gone in time however fast the transfer
  // finishes.
  gone.reset();
  // Both completions are still posted; the guard drops one when it is run, not when it is queued.
  ASSERT_TRUE(waitFor([&] { return queue.pending() == 2; }));
  queue.drain();
  EXPECT_EQ(kept.calls, 1);
  EXPECT_EQ(dropped.calls, 0);
}

// A server that accepts and then says nothing, so transfers stay in flight.
test::RawSocketServer silentServer() {
  // The pause outlasts the 10 s limit of waitFor, so no transfer ends by itself while a test is
  // waiting.
  return test::RawSocketServer([](test::RawConnection& connection) { connection.pause(30s); });
}

TEST(CurlWebClientShutdownTest, DestructionAbortsRunningAndWaitingTransfers) {
  auto server = silentServer();
  MainLoopQueue queue;
  std::vector<Outcome> outcomes(4);
  {
    CurlWebClientOptions options;
    options.workers = 2;
    CurlWebClient client(queue, options);
    for (auto& outcome : outcomes) client.getText(server.url("/slow"), record(outcome));
    // With two workers, two requests reach the server and the other two wait. Going on before that
    // would not test both kinds.
    ASSERT_TRUE(waitFor([&] { return server.accepted() == 2; }));
  }
  // Two running and two waiting transfers each posted a completion as the client was destroyed,
  // and nothing has drained the queue yet.
  EXPECT_EQ(queue.pending(), 4u);
  queue.drain();
  for (const auto& outcome : outcomes) {
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.response.error, "transfer aborted");
  }
}

TEST(CurlWebClientShutdownTest, RequestsBeyondTheWaitingBoundFailAtOnce) {
  auto server = silentServer();
  MainLoopQueue queue;
  std::vector<Outcome> outcomes(4);
  {
    CurlWebClientOptions options;
    options.workers = 1;
    options.maxWaiting = 2;
    CurlWebClient client(queue, options);
    client.getText(server.url("/first"), record(outcomes[0]));
    // The first request must have left the waiting list for the worker, or it would take one of
    // the two places itself.
    ASSERT_TRUE(waitFor([&] { return server.accepted() == 1; }));
    for (std::size_t i = 1; i < outcomes.size(); ++i) client.getPicture(server.url("/more"), record(outcomes[i]));
    // Requests 1 and 2 fill the waiting places and request 3 is refused. Even that refusal goes
    // through the queue instead of calling back from inside getPicture.
    ASSERT_TRUE(waitFor([&] { return queue.pending() == 1; }));
    queue.drain();
    EXPECT_EQ(outcomes[3].calls, 1);
    EXPECT_EQ(outcomes[3].response.error, "too many transfers waiting");
    EXPECT_EQ(outcomes[1].calls + outcomes[2].calls, 0);
  }
  queue.drain();
  // The refused request is included: its count must still be 1 after the client has gone.
  for (const auto& outcome : outcomes) EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcomes[1].response.error, "transfer aborted");
}

TEST(CurlWebClientShutdownTest, CompletionsPostedAsTheGameShutsDownStillRunOnce) {
  // As in the game: the engine's services own the client, so the client goes during the
  // engine's own shutdown and posts its "transfer aborted" completions as it goes.
  auto server = silentServer();
  test::TempDir data;
  // Declared outside the block so that the outcomes outlive the engine, whose shutdown is what
  // fills them in.
  std::vector<Outcome> outcomes(3);
  {
    Engine engine(EngineOptions{data.path()});
    // This local pointer goes before the engine does, which leaves the engine's services holding
    // the client when shutdown begins.
    auto client = std::make_shared<CurlWebClient>(engine.mainLoop());
    engine.services().set<WebClient>(client);
    for (auto& outcome : outcomes) client->getText(server.url("/slow"), record(outcome));
    ASSERT_TRUE(waitFor([&] { return server.accepted() == 2; }));
  }
  // No drain is called here: the queue belonged to the engine, so the completions must have run
  // before its destructor finished.
  for (const auto& outcome : outcomes) {
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.response.error, "transfer aborted");
  }
}

}  // namespace
}  // namespace ct
