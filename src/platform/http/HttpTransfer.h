#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace ct {

// Bounds of one transfer. Every limit ends the transfer with an error outcome and a
// readable error text; a transfer never hangs and a cut-off body never counts as success.
struct TransferLimits {
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds totalTimeout{15000};
  // The transfer ends when it moves fewer than `stallBytesPerSecond` for `stallTime`
  // (whole seconds, at least one).
  std::chrono::seconds stallTime{5};
  long stallBytesPerSecond = 1;
  std::size_t maxBodyBytes = 2 * 1024 * 1024;
  long maxRedirects = 5;

  // Text documents (configuration, analytics answers): 2 MiB body.
  static TransferLimits document() { return {}; }
  // Downloaded pictures: 8 MiB body.
  static TransferLimits picture() {
    TransferLimits limits;
    limits.maxBodyBytes = 8 * 1024 * 1024;
    return limits;
  }
};

enum class HttpMethod { Get, Post };

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;  // http:// or https:// only, also after redirects
  std::string body;         // sent with Post
  std::string contentType;  // Content-Type of a Post body, e.g. "application/json"
  TransferLimits limits = TransferLimits::document();
  // When set and it becomes true, the transfer stops within about a second with
  // the error "transfer aborted".
  const std::atomic<bool>* cancel = nullptr;
};

struct HttpResult {
  long status = 0;    // last HTTP status received, 0 when none arrived
  std::string body;   // complete body; empty after any transport error
  std::string error;  // empty = success: a 2xx status and the complete body

  bool ok() const { return error.empty(); }
};

// Calls curl_global_init once for the process. Call it from main() before any thread
// starts; later calls do nothing. performHttp also calls it, for tools that forget.
void initNetwork();

// One blocking transfer on the calling thread (any thread but the main loop): its own
// curl handle, no signals, TLS verification on, redirects followed only to http/https
// and at most `limits.maxRedirects` times; a Post stays a Post with its body after 301, 302,
// 307 and 308. A non-2xx status is an error ("HTTP status 404") that still carries the
// status and the complete body; a transport failure or an exceeded limit carries an empty body.
HttpResult performHttp(const HttpRequest& request);

}  // namespace ct
