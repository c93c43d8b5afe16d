/*
 * Runs one blocking HTTP transfer through libcurl's easy interface and turns the outcome into a
 * status, a body and an error text. performHttp sets up the handle from the request and waits in
 * curl_easy_perform, while libcurl calls onBody and onProgress on the same thread. Both callbacks
 * share a TransferState on performHttp's stack and note a StopReason in it before they return the
 * value that makes libcurl give up. describeFailure looks at that reason first and at the curl
 * code only when there is none.
 */
#include "platform/http/HttpTransfer.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace ct {
namespace {

// Why one of our callbacks ended the transfer; None means libcurl finished or failed by itself.
enum class StopReason { None, Cancelled, Stalled, BodyTooLarge };

struct TransferState {
  const HttpRequest* request = nullptr;
  std::string body;
  StopReason stop = StopReason::None;
  std::chrono::steady_clock::time_point windowStart = std::chrono::steady_clock::now();
  curl_off_t windowBytes = 0;
  // Bytes moved over every hop: libcurl's own counters start again at each redirect.
  curl_off_t movedTotal = 0;
  curl_off_t lastHopCount = 0;
  long hop = 0;
  CURL* curl = nullptr;
};

// Appends one chunk, or refuses it whole when it would pass the limit. The body never outgrows
// maxBodyBytes, so the subtraction can't wrap: with 100 allowed and 90 held, 10 more bytes fit and
// 11 do not. Returning fewer bytes than offered makes libcurl fail with a write error.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* state = static_cast<TransferState*>(user);
  const std::size_t bytes = size * count;
  if (bytes > state->request->limits.maxBodyBytes - state->body.size()) {
    state->stop = StopReason::BodyTooLarge;
    return 0;
  }
  state->body.append(data, bytes);
  return bytes;
}

// libcurl calls this often while data moves and about once a second while idle.
int onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
  auto* state = static_cast<TransferState*>(user);
  const auto& limits = state->request->limits;
  if (state->request->cancel && state->request->cancel->load(std::memory_order_relaxed)) {
    state->stop = StopReason::Cancelled;
    return 1;
  }
  const auto now = std::chrono::steady_clock::now();
  const curl_off_t hopCount = downloaded + uploaded;
  long hop = 0;
  curl_easy_getinfo(state->curl, CURLINFO_REDIRECT_COUNT, &hop);
  // A count that restarted is added whole, otherwise only its growth: 300 bytes on the first hop,
  // then 120 after a redirect, make 420. The falling count catches a restart that the redirect
  // number does not show.
  const bool newHop = hop != state->hop || hopCount < state->lastHopCount;
  state->hop = hop;
  state->movedTotal += newHop ? hopCount : hopCount - state->lastHopCount;
  state->lastHopCount = hopCount;
  const curl_off_t moved = state->movedTotal;
  // At least one second, because a window of 0 would ask for 0 bytes and never count as stalled.
  const auto window = std::max(limits.stallTime, std::chrono::seconds(1));
  // Windows follow each other and do not slide. With 5 s and 1 byte/s a window needs 5 bytes; if
  // data stops 1 s into a window that already has them, only the end of the next one notices,
  // about 9 s later.
  if (now - state->windowStart >= window) {
    if (moved - state->windowBytes < limits.stallBytesPerSecond * window.count()) {
      state->stop = StopReason::Stalled;
      return 1;
    }
    state->windowStart = now;
    state->windowBytes = moved;
  }
  return 0;
}

// Loopback never goes through a proxy; the user's own exceptions are kept.
std::string noProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  // CURLOPT_NOPROXY replaces what libcurl would read from these variables, so their value is
  // joined on here. The first one that is set and not empty wins.
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* value = std::getenv(name); value && *value) {
      list += ",";
      list += value;
      break;
    }
  }
  return list;
}

std::string describeFailure(CURLcode code, const TransferState& state, CURL* curl, const char* detail) {
  const auto& limits = state.request->limits;
  // A stop from a callback reaches us only as a generic abort or write error, so the recorded
  // reason must be looked at before the code.
  switch (state.stop) {
    case StopReason::Cancelled:
      return "transfer aborted";
    case StopReason::Stalled:
      return "transfer stalled: less than " + std::to_string(limits.stallBytesPerSecond) + " byte/s for " +
             std::to_string(limits.stallTime.count()) + " s";
    case StopReason::BodyTooLarge:
      return "body larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
    case StopReason::None:
      break;
  }
  const std::string suffix = *detail ? std::string(": ") + detail : std::string(": ") + curl_easy_strerror(code);
  switch (code) {
    case CURLE_FILESIZE_EXCEEDED:
      return "body larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
    case CURLE_TOO_MANY_REDIRECTS:
      return "more than " + std::to_string(limits.maxRedirects) + " redirects";
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "scheme not allowed (only http and https)" + suffix;
    case CURLE_OPERATION_TIMEDOUT: {
      curl_off_t connectTime = 0;
      curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
      if (connectTime == 0)
        return "could not connect within " + std::to_string(limits.connectTimeout.count()) + " ms";
      return "transfer took longer than " + std::to_string(limits.totalTimeout.count()) + " ms";
    }
    case CURLE_COULDNT_CONNECT:
      return "could not connect" + suffix;
    case CURLE_COULDNT_RESOLVE_HOST:
      return "could not resolve host" + suffix;
    case CURLE_PARTIAL_FILE:
      return "incomplete body" + suffix;
    default:
      return "transfer failed" + suffix;
  }
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

void initNetwork() {
  static std::once_flag once;
  // curl_global_init must not race with itself, so call_once makes other threads wait until the
  // first call is done.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

HttpResult performHttp(const HttpRequest& request) {
  initNetwork();
  HttpResult result;
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    result.error = "transfer failed: could not create a transfer handle";
    return result;
  }
  TransferState state;
  state.request = &request;
  const auto& limits = request.limits;
  char detail[CURL_ERROR_SIZE] = {};
  const std::string noProxy = noProxyList();
  std::unique_ptr<curl_slist, SlistDeleter> headers;

  CURL* h = curl.get();
  state.curl = h;
  curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
  curl_easy_setopt(h, CURLOPT_NOPROXY, noProxy.c_str());
  curl_easy_setopt(h, CURLOPT_USERAGENT, "CourierTown/0.1");
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &state);
  // Progress calls are off by default; without this line neither cancelling nor the stall check
  // would work.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  if (request.method == HttpMethod::Post) {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // libcurl does not copy this buffer; request.body stays alive because the call blocks. The
    // explicit size above lets the body hold NUL bytes.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
    // libcurl would turn a POST into a bodiless GET after 301/302, and a 2xx to that GET
    // would pass for a delivered upload; 303 says the POST was taken, so it may become a GET.
    curl_easy_setopt(h, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_301 | CURL_REDIR_POST_302));
    // No "Expect: 100-continue" round trip: it stalls a second on servers that ignore it.
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    if (list && !request.contentType.empty())
      list = curl_slist_append(list, ("Content-Type: " + request.contentType).c_str());
    headers.reset(list);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  }

  const CURLcode code = curl_easy_perform(h);
  // Read before the error check, so a transfer that broke off after the headers still reports its
  // status.
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
  if (code != CURLE_OK) {
    result.error = describeFailure(code, state, h, detail);
    return result;
  }
  result.body = std::move(state.body);
  if (result.status < 200 || result.status > 299) result.error = "HTTP status " + std::to_string(result.status);
  return result;
}

}  // namespace ct
