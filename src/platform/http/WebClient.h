#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Picture.h"

namespace ct {

struct WebResponse {
  long status = 0;                 // last HTTP status, 0 when none arrived
  std::string body;                // complete text body (getText); empty for pictures
  std::optional<Picture> picture;  // decoded picture (getPicture), only on success
  std::string error;               // empty = success: 2xx, complete body, and for pictures a decoded picture

  bool ok() const { return error.empty(); }
};

// Asynchronous web requests as the game sees them. Contract for every implementation:
// `done` runs exactly once, always later on the main loop (never inside the call that
// started the request), also when the request fails or the client shuts down
// ("transfer aborted"). A requester that may be destroyed first wraps its callback
// with guardedBy, so a late completion finds nobody and does nothing.
class WebClient {
 public:
  using Done = std::function<void(WebResponse)>;

  virtual ~WebClient() = default;
  virtual void getText(std::string url, Done done) = 0;
  // The body is decoded into a Picture off the main loop.
  virtual void getPicture(std::string url, Done done) = 0;
};

// `done` runs only while `owner` is still alive.
WebClient::Done guardedBy(std::weak_ptr<const void> owner, WebClient::Done done);

}  // namespace ct
