#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace ct {

// A timed routine: a C++20 coroutine that the engine resumes on the main loop.
//
//   Routine Blink(Image& img) {
//     co_await WaitForSeconds{0.5f};   // scaled clock: stands still while paused
//     img.enabled = false;
//   }
//   component.StartCoroutine(Blink(img));
//
// Every wait is polled once per frame after Update, so a routine always resumes on the
// main loop, whatever thread completed the thing it waited for.
struct Routine {
  struct promise_type {
    std::function<bool(double scaledNow, double unscaledNow)> ready;  // empty: next frame
    std::exception_ptr error;

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle) handle.destroy();
  }
  std::coroutine_handle<promise_type> release() {
    auto h = handle;
    handle = {};
    return h;
  }

  std::coroutine_handle<promise_type> handle;
};

namespace detail {
double scaledNow();
double unscaledNow();

struct PollingAwaiter {
  std::function<bool(double, double)> ready;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().ready = std::move(ready); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of the scaled clock.
struct WaitForSeconds {
  float seconds;
  auto operator co_await() const {
    const double until = detail::scaledNow() + seconds;
    return detail::PollingAwaiter{[until](double scaled, double) { return scaled >= until; }};
  }
};

// Waits this many seconds of real time, paused or not.
struct WaitForSecondsRealtime {
  float seconds;
  auto operator co_await() const {
    const double until = detail::unscaledNow() + seconds;
    return detail::PollingAwaiter{[until](double, double unscaled) { return unscaled >= until; }};
  }
};

// Waits until the next frame.
struct NextFrame {
  auto operator co_await() const { return detail::PollingAwaiter{[](double, double) { return true; }}; }
};

// Waits until `done()` is true; checked once per frame on the main loop.
//
// GCC 12 miscompiles temporaries inside a co_await whose type is an aggregate or a lambda
// holding copies of things with destructors (they are destroyed twice). So WaitUntil has a
// constructor, and a check that captures such things by value is named before the wait:
//   auto arrived = [order] { return order->delivered; };
//   co_await WaitUntil{arrived};
struct WaitUntil {
  WaitUntil(std::function<bool()> check) : done(std::move(check)) {}  // NOLINT: reads as WaitUntil{...}
  std::function<bool()> done;
  auto operator co_await() const {
    return detail::PollingAwaiter{[d = done](double, double) { return d(); }};
  }
};

}  // namespace ct
