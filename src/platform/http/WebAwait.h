#pragma once
#include <coroutine>
#include <memory>
#include <optional>
#include <string>

#include "platform/http/WebClient.h"
#include "runtime/Routine.h"

namespace ct {

// Lets a timed routine wait for a web request and read its response where it left off:
//
//   auto response = co_await fetchText(client, url);
//
// The completion arrives on the main loop and the routine resumes in that frame.
class WebAwaiter {
 public:
  explicit WebAwaiter(std::shared_ptr<std::optional<WebResponse>> slot) : slot_(std::move(slot)) {}

  bool await_ready() const noexcept { return slot_->has_value(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> routine) const {
    routine.promise().ready = [slot = slot_](double, double) { return slot->has_value(); };
  }
  WebResponse await_resume() const { return std::move(**slot_); }

 private:
  std::shared_ptr<std::optional<WebResponse>> slot_;
};

inline WebAwaiter fetchText(WebClient& client, std::string url) {
  auto slot = std::make_shared<std::optional<WebResponse>>();
  client.getText(std::move(url), [slot](WebResponse response) { *slot = std::move(response); });
  return WebAwaiter(slot);
}

inline WebAwaiter fetchPicture(WebClient& client, std::string url) {
  auto slot = std::make_shared<std::optional<WebResponse>>();
  client.getPicture(std::move(url), [slot](WebResponse response) { *slot = std::move(response); });
  return WebAwaiter(slot);
}

}  // namespace ct
