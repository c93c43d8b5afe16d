#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ct::test {

// One accepted connection, for tests that need byte-level control of an answer.
class RawConnection {
 public:
  RawConnection(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}

  // Reads up to the blank line that ends the request head (bounded); nothing on close.
  std::optional<std::string> readRequestHead();
  // Reads exactly `count` further bytes (a request body); nothing on close.
  std::optional<std::string> readBytes(std::size_t count);
  // False once the peer has gone or the server is stopping.
  bool send(std::string_view bytes);
  // Waits, returning false early when the server stops.
  bool pause(std::chrono::milliseconds duration);
  bool stopping() const { return stopping_.load(); }

 private:
  bool receiveSome();

  int fd_;
  const std::atomic<bool>& stopping_;
  std::string received_;
};

// Listens on 127.0.0.1 at a free port; each connection runs `handler` on a thread of
// its own. Destruction stops accepting, tells handlers to stop, closes and joins.
class RawSocketServer {
 public:
  using Handler = std::function<void(RawConnection&)>;

  explicit RawSocketServer(Handler handler);
  ~RawSocketServer();
  RawSocketServer(const RawSocketServer&) = delete;
  RawSocketServer& operator=(const RawSocketServer&) = delete;

  std::string url(std::string_view path) const;
  int accepted() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A port on 127.0.0.1 where nothing listens.
int unusedLoopbackPort();

}  // namespace ct::test
