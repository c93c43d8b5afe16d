/*
 * Runs performHttp against servers on the loopback address and checks the status, body and error
 * text it returns. Well-formed answers come from LoopbackHttpServer through the HttpTransferTest
 * fixture; endless, truncated, slow or silent ones are written byte by byte through
 * RawSocketServer. Time limits are shortened for the stall cases, while the server handlers would
 * go on for much longer, so it is the client's limit that ends the transfer. In most failure cases
 * the body must come back empty; an HTTP error status is the exception and keeps it.
 */
#include "platform/http/HttpTransfer.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/http/LoopbackHttpServer.h"
#include "platform/http/RawSocketServer.h"

namespace ct {
namespace {

using namespace std::chrono_literals;
using test::LoopbackHttpServer;
using test::RawConnection;
using test::RawSocketServer;

// Performs a GET with the document limits unless a test passes its own.
HttpResult get(const std::string& url, TransferLimits limits = TransferLimits::document()) {
  HttpRequest request;
  request.url = url;
  request.limits = limits;
  return performHttp(request);
}

// Short stall and total limits so the slow-server cases end in a couple of seconds.
TransferLimits quickLimits() {
  // The total limit stays well above the stall time, so a stalled transfer is reported as a stall
  // and not as one that took too long.
  TransferLimits limits;
  limits.stallTime = 1s;
  limits.totalTimeout = 8000ms;
  return limits;
}

// Pins the default numbers: 2 MiB for a document and 8 MiB for a picture, both within 15 s and
// five redirects. A request that sets no limits gets the document's body cap.
TEST(TransferLimitsTest, DefaultsAreTheShippedBounds) {
  const auto document = TransferLimits::document();
  EXPECT_EQ(document.connectTimeout, 5000ms);
  EXPECT_EQ(document.totalTimeout, 15000ms);
  EXPECT_EQ(document.stallTime, 5s);
  EXPECT_EQ(document.stallBytesPerSecond, 1);
  EXPECT_EQ(document.maxBodyBytes, 2u * 1024 * 1024);
  EXPECT_EQ(document.maxRedirects, 5);
  const auto picture = TransferLimits::picture();
  EXPECT_EQ(picture.maxBodyBytes, 8u * 1024 * 1024);
  EXPECT_EQ(picture.totalTimeout, 15000ms);
  EXPECT_EQ(picture.maxRedirects, 5);
  EXPECT_EQ(HttpRequest{}.limits.maxBodyBytes, document.maxBodyBytes);
}

class HttpTransferTest : public ::testing::Test {
 protected:
  LoopbackHttpServer server;
};

TEST_F(HttpTransferTest, GetReturnsStatusAndWholeBody) {
  server.route("/doc.xml", 200, "<Ads><IDs MainMenu=\"UNITYADS\"/></Ads>", "text/xml");
  const auto result = get(server.url("/doc.xml"));
  EXPECT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.body, "<Ads><IDs MainMenu=\"UNITYADS\"/></Ads>");
}

TEST_F(HttpTransferTest, PostSendsBodyAndContentType) {
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = server.url("/echo");
  request.contentType = "application/json";
  // These 5022 bytes exceed the 4096-byte receive buffer of the test server, so the body cannot
  // arrive in a single read.
  request.body = std::string(5000, 'x') + "{\"event\":\"game_start\"}";
  const auto result = performHttp(request);
  EXPECT_TRUE(result.ok()) << result.error;
  // The echo route answers with the content type, a bar and the body it received, so one
  // comparison covers both.
  EXPECT_EQ(result.body, "application/json|" + request.body);
}

// The expected error holds only the number: the server also sends a reason such as "Not Found",
// which must not show up in the text.
struct StatusCase {
  int status;
  std::string expectedError;
};

class ErrorStatusTest : public HttpTransferTest, public ::testing::WithParamInterface<StatusCase> {};

// A refused request still hands over status and body, so a caller can read what the server said;
// only ok() and the error mark it as failed.
TEST_P(ErrorStatusTest, NonSuccessStatusIsAnErrorThatKeepsTheBody) {
  server.route("/x", GetParam().status, "server says no");
  const auto result = get(server.url("/x"));
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error, GetParam().expectedError);
  EXPECT_EQ(result.status, GetParam().status);
  EXPECT_EQ(result.body, "server says no");
}

INSTANTIATE_TEST_SUITE_P(Statuses, ErrorStatusTest,
                         ::testing::Values(StatusCase{404, "HTTP status 404"}, StatusCase{500, "HTTP status 500"},
                                           StatusCase{503, "HTTP status 503"},
                                           StatusCase{403, "HTTP status 403"}));

TEST_F(HttpTransferTest, SuccessStatusesOtherThan200AreSuccess) {
  server.route("/created", 201, "made");
  const auto result = get(server.url("/created"));
  EXPECT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.status, 201);
}

// With no connection there is no HTTP answer, hence status 0. Only the start of the error is
// compared, leaving the rest of the message free to vary.
TEST(HttpTransferFailureTest, RefusedConnectionIsAnError) {
  const auto result = get("http://127.0.0.1:" + std::to_string(test::unusedLoopbackPort()) + "/x");
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error.rfind("could not connect", 0), 0u) << result.error;
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.body.empty());
}

struct RedirectCase {
  int hops;
  bool ok;
};

// Each case builds a chain of the given number of redirects that ends in a 200 route.
class RedirectChainTest : public HttpTransferTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(RedirectChainTest, FollowsAtMostFiveRedirects) {
  const int hops = GetParam().hops;
  // With five hops, /hop0 to /hop4 redirect and /hop5 answers, which just fits the limit. With
  // six, /hop5 redirects as well and that sixth redirect is refused.
  for (int i = 0; i < hops; ++i) server.redirect("/hop" + std::to_string(i), "/hop" + std::to_string(i + 1));
  server.route("/hop" + std::to_string(hops), 200, "arrived");
  const auto result = get(server.url("/hop0"));
  EXPECT_EQ(result.ok(), GetParam().ok) << result.error;
  if (GetParam().ok) {
    EXPECT_EQ(result.body, "arrived");
  } else {
    EXPECT_EQ(result.error, "more than 5 redirects");
    EXPECT_TRUE(result.body.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Hops, RedirectChainTest,
                         ::testing::Values(RedirectCase{1, true}, RedirectCase{5, true}, RedirectCase{6, false}));

TEST_F(HttpTransferTest, RedirectLoopEndsWithAnError) {
  // The route points at itself, so nothing but the redirect count can end the transfer.
  server.redirect("/loop", "/loop", 301);
  const auto result = get(server.url("/loop"));
  EXPECT_EQ(result.error, "more than 5 redirects");
}

// The scheme rule must hold for redirect targets too, not just for the URL the caller gave;
// otherwise a server could make the client read a local file.
TEST_F(HttpTransferTest, RedirectToAFileIsRefused) {
  server.redirect("/sneaky", "file:///etc/passwd");
  const auto result = get(server.url("/sneaky"));
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error.rfind("scheme not allowed", 0), 0u) << result.error;
  EXPECT_TRUE(result.body.empty());
}

// The parameter is the redirect status. Clients commonly turn a POST into a GET on 301 and 302,
// while 307 and 308 demand that the method stays, so both groups are covered.
class PostRedirectTest : public HttpTransferTest, public ::testing::WithParamInterface<int> {};

// An uploader whose collector moved must deliver its body at the new place, not a bodiless GET.
TEST_P(PostRedirectTest, PostKeepsItsMethodAndBodyAcrossARedirect) {
  // The echo route exists only for POST. Had the method changed to GET, the server would answer
  // 404 and the result would not be ok.
  server.redirect("/moved", "/echo", GetParam());
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = server.url("/moved");
  request.contentType = "application/x-ndjson";
  request.body = "{\"name\":\"game_start\"}\n";
  const auto result = performHttp(request);
  EXPECT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.body, "application/x-ndjson|" + request.body);
}

INSTANTIATE_TEST_SUITE_P(Statuses, PostRedirectTest, ::testing::Values(301, 302, 307, 308));

// The scheme is refused for a URL given directly, with the same error prefix as for a redirect.
TEST(HttpTransferFailureTest, OnlyHttpAndHttpsAreAccepted) {
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/x"}) {
    const auto result = get(url);
    EXPECT_EQ(result.error.rfind("scheme not allowed", 0), 0u) << url << ": " << result.error;
    EXPECT_TRUE(result.body.empty()) << url;
  }
}

struct BodySizeCase {
  std::size_t bodyBytes;
  bool ok;
};

class BodyCapTest : public HttpTransferTest, public ::testing::WithParamInterface<BodySizeCase> {};

// The cap is inclusive: 1000 bytes pass under a limit of 1000 and 1001 fail. A body over the cap
// is dropped whole rather than returned truncated, so its size is then 0.
TEST_P(BodyCapTest, BodyUpToTheCapIsAcceptedAndOneByteMoreIsNot) {
  server.route("/body", 200, std::string(GetParam().bodyBytes, 'b'));
  TransferLimits limits;
  limits.maxBodyBytes = 1000;
  const auto result = get(server.url("/body"), limits);
  EXPECT_EQ(result.ok(), GetParam().ok) << result.error;
  EXPECT_EQ(result.body.size(), GetParam().ok ? GetParam().bodyBytes : 0u);
  if (!GetParam().ok) {
    EXPECT_EQ(result.error, "body larger than 1000 bytes");
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BodyCapTest,
                         ::testing::Values(BodySizeCase{0, true}, BodySizeCase{1000, true}, BodySizeCase{1001, false},
                                           BodySizeCase{50000, false}));

// Answers one GET with a head, then whatever `body` sends.
RawSocketServer rawServer(std::string head, std::function<void(RawConnection&)> body) {
  return RawSocketServer([head = std::move(head), body = std::move(body)](RawConnection& connection) {
    if (!connection.readRequestHead() || !connection.send(head)) return;
    body(connection);
  });
}

TEST(HttpTransferRawTest, EndlessBodyStopsAtTheDocumentCap) {
  // No length and no end: the only bound is the one counted while receiving.
  auto server = rawServer("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", [](RawConnection& connection) {
    const std::string chunk(64 * 1024, 'z');
    // The loop is bounded at 4096 chunks of 64 KiB, 256 MiB in all, so the handler ends even if
    // the client kept reading. Normally send fails much earlier, once the client has hung up at 2
    // MiB.
    for (int i = 0; i < 4096 && connection.send(chunk); ++i) {
    }
  });
  const auto result = get(server.url("/endless"));
  EXPECT_EQ(result.error, "body larger than 2097152 bytes");
  EXPECT_TRUE(result.body.empty());
}

TEST(HttpTransferRawTest, EndlessChunkedBodyStopsAtThePictureCap) {
  auto server = rawServer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", [](RawConnection& connection) {
    // Chunk sizes are written in hexadecimal: "10000" announces the 0x10000 = 65536 bytes that
    // follow. The closing zero-size chunk is never sent, so the body has no end.
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'z') + "\r\n";
    for (int i = 0; i < 4096 && connection.send(chunk); ++i) {
    }
  });
  const auto result = get(server.url("/endless"), TransferLimits::picture());
  EXPECT_EQ(result.error, "body larger than 8388608 bytes");
  EXPECT_TRUE(result.body.empty());
}

// Only 1024 bytes are sent, far below the cap, so the error can come only from the announced
// length of 1 GiB.
TEST(HttpTransferRawTest, AnnouncedOversizeBodyIsRefused) {
  auto server = rawServer("HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n",
                          [](RawConnection& connection) { connection.send(std::string(1024, 'a')); });
  const auto result = get(server.url("/huge"));
  EXPECT_EQ(result.error, "body larger than 2097152 bytes");
}

// Half of the announced 100 bytes arrive before the close. The 200 status must not make this a
// success, and the partial body is not handed out.
TEST(HttpTransferRawTest, BodyCutShortOfItsLengthIsNotSuccess) {
  auto server = rawServer("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n",
                          [](RawConnection& connection) { connection.send(std::string(50, 'a')); });
  const auto result = get(server.url("/short"));
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error.rfind("incomplete body", 0), 0u) << result.error;
  EXPECT_TRUE(result.body.empty());
}

TEST(HttpTransferRawTest, SilentServerAfterTheHeadIsAStall) {
  // The two bytes "ab" leave with the head, so the body has begun when the silence starts. The 20
  // s pause outlasts both client limits but returns early when the server is destroyed.
  auto server = rawServer("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nab",
                          [](RawConnection& connection) { connection.pause(20s); });
  const auto result = get(server.url("/silent"), quickLimits());
  EXPECT_EQ(result.error, "transfer stalled: less than 1 byte/s for 1 s");
  EXPECT_TRUE(result.body.empty());
}

TEST(HttpTransferRawTest, TrickleBelowOneBytePerSecondIsAStall) {
  auto server = rawServer("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", [](RawConnection& connection) {
    // One byte every 1.5 s is about 0.67 bytes per second, below the limit of 1. Bytes still
    // arrive now and then, so a check for complete silence would not be enough.
    for (int i = 0; i < 100 && connection.pause(1500ms) && connection.send("t"); ++i) {
    }
  });
  auto limits = quickLimits();
  const auto result = get(server.url("/trickle"), limits);
  EXPECT_EQ(result.error, "transfer stalled: less than 1 byte/s for 1 s");
}

TEST(HttpTransferRawTest, SlowButSteadyServerHitsTheWholeTransferLimit) {
  // 20 bytes a second never stalls, but 1000 bytes take far longer than allowed.
  auto server = rawServer("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n", [](RawConnection& connection) {
    for (int i = 0; i < 1000 && connection.send("s") && connection.pause(50ms); ++i) {
    }
  });
  auto limits = quickLimits();
  // The full body would take 1000 times 50 ms, about 50 s. At 20 bytes per second the stall rule
  // stays quiet, which leaves the total limit to end the transfer.
  limits.totalTimeout = 1500ms;
  const auto result = get(server.url("/slow"), limits);
  EXPECT_EQ(result.error, "transfer took longer than 1500 ms");
  EXPECT_TRUE(result.body.empty());
}

TEST(HttpTransferRawTest, ServerThatNeverAnswersIsAStall) {
  // The handler does not even read the request. The connection is made, so this is no connect
  // failure, and the missing answer has to be caught by the stall rule with the status still 0.
  RawSocketServer server([](RawConnection& connection) { connection.pause(20s); });
  const auto result = get(server.url("/mute"), quickLimits());
  EXPECT_EQ(result.error, "transfer stalled: less than 1 byte/s for 1 s");
  EXPECT_EQ(result.status, 0);
}

TEST(HttpTransferRawTest, CancelFlagAbortsARunningTransfer) {
  auto server = rawServer("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n",
                          [](RawConnection& connection) { connection.pause(20s); });
  std::atomic<bool> cancel{false};
  HttpRequest request;
  request.url = server.url("/wait");
  request.cancel = &cancel;
  std::thread canceller([&] {
    // Cancelling waits until the server has accepted the connection, so the transfer is really
    // running. The wait ends after about 5 s at the latest, and the flag is then set anyway so the
    // thread can be joined.
    for (int i = 0; i < 500 && server.accepted() == 0; ++i) std::this_thread::sleep_for(10ms);
    cancel = true;
  });
  const auto result = performHttp(request);
  // The thread uses `cancel` and `server` by reference, so it must be joined before they go out of
  // scope.
  canceller.join();
  EXPECT_EQ(result.error, "transfer aborted");
  EXPECT_TRUE(result.body.empty());
}

TEST(HttpTransferRawTest, ASteadyTransferAfterABusyRedirectIsNotAStall) {
  // The first hop moves many bytes within one stall window; the second starts its byte
  // counts from zero and moves slowly, but well above the stall rate.
  RawSocketServer server([](RawConnection& connection) {
    auto head = connection.readRequestHead();
    if (!head) return;
    if (head->find("GET /first ") != std::string::npos) {
      // Sent twice, this makes the announced 200000 bytes. The 1200 ms between the halves is
      // longer than the 1 s stall time, so the first hop spans more than one window.
      const std::string half(100 * 1000, 'r');
      if (!connection.send("HTTP/1.1 302 Found\r\nLocation: /second\r\nContent-Length: 200000\r\n\r\n") ||
          !connection.send(half) || !connection.pause(1200ms))
        return;
      connection.send(half);
      return;
    }
    if (!connection.send("HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n")) return;
    // Twelve bytes at 200 ms each make 5 bytes per second for about 2.4 s. If the 200000 bytes of
    // the first hop were still counted as progress already made, this hop would seem to stand
    // still.
    for (int i = 0; i < 12 && connection.send("s") && connection.pause(200ms); ++i) {
    }
  });
  const auto result = get(server.url("/first"), quickLimits());
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.body, std::string(12, 's'));
  // Each hop came in on its own connection, since the handler closes the first one after its
  // answer.
  EXPECT_EQ(server.accepted(), 2);
}

}  // namespace
}  // namespace ct
