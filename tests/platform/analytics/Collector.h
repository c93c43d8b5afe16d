/*
 * Gives upload tests a real HTTP peer on the loopback address, in two states: a port that refuses
 * connections and a small server that records what it receives. The server runs on one background
 * thread, which accepts a connection, reads one request, chooses a status and closes. The test
 * thread changes the refusal rules and reads the results at the same time, so this shared state is
 * guarded by one mutex. Waits are short polls, which lets the destructor stop the thread soon
 * after it sets the flag.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ct::testing {

// A port on 127.0.0.1 that refuses connections: bound, never listening.
class ClosedPort {
 public:
  ClosedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the kernel picks a free one and getsockname reads back which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("cannot reserve a loopback port");
    port_ = ntohs(address.sin_port);
  }
  ~ClosedPort() { release(); }
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;

  int port() const { return port_; }
  // Can be called early and again by the destructor: fd_ becomes -1, so the second call closes
  // nothing. port() keeps its value, which lets a Collector take the same number.
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// An analytics collector on 127.0.0.1: answers POST /collect (newline-separated JSON
// records) with 204 and keeps the lines; the first `failures` requests get 503. It can also
// refuse bodies for good: those holding a given text, and those of too many records (413).
// One connection at a time, every read bounded in size and time.
class Collector {
 public:
  explicit Collector(int port = 0, int failures = 0) : failuresLeft_(failures) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Allows binding a port that still has old connections winding down. With port 0 the kernel
    // chooses one.
    int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 16) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("collector cannot listen");
    port_ = ntohs(address.sin_port);
    // Started last, when the socket listens and port_ is known. Starting it in the body also means
    // that the members declared after thread_ are already built when serve uses them.
    thread_ = std::thread([this] { serve(); });
  }
  // The order matters: set the flag, wait for the thread, then close the socket, which serve uses
  // until it returns.
  ~Collector() {
    stopping_ = true;
    thread_.join();
    ::close(fd_);
  }
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;

  // Bodies that contain `text` are answered with `status` and not kept.
  void refuseBodiesWith(std::string text, int status) {
    std::lock_guard lock(mutex_);
    refusedText_ = std::move(text);
    // Set under the same lock as the text, so a request never sees a new text with an old status.
    refusedStatus_ = status;
  }
  // Bodies of more than `records` lines are answered with 413 and not kept.
  void refuseMoreRecordsThan(std::size_t records) {
    std::lock_guard lock(mutex_);
    maxRecords_ = records;
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
  // Returns a copy, because the server thread may add lines as soon as the lock is released.
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  int requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::vector<std::string> contentTypes() const {
    std::lock_guard lock(mutex_);
    return contentTypes_;
  }

 private:
  static constexpr std::size_t kMaxRequestBytes = 8 * 1024 * 1024;

  // Waits at most 20 ms, so the loops that call it get back to their stop flag and deadline. An
  // error from poll counts as not readable.
  bool readable(int fd) const {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 20) > 0;
  }

  void serve() {
    while (!stopping_) {
      if (!readable(fd_)) continue;
      int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      handle(connection);
      ::close(connection);
    }
  }

  // Finds a header whatever its case by searching a lower-case copy, but cuts the value from the
  // original text. name must therefore be passed in lower case; a missing header gives an empty
  // string.
  static std::string header(const std::string& head, std::string name) {
    std::string folded = head;
    std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) { return std::tolower(c); });
    auto at = folded.find("\r\n" + name + ":");
    if (at == std::string::npos) return {};
    // The 3 covers the CR, the LF and the colon around the name.
    auto begin = at + name.size() + 3;
    auto end = head.find("\r\n", begin);
    while (begin < end && head[begin] == ' ') ++begin;
    return head.substr(begin, end - begin);
  }

  void handle(int connection) {
    std::string received;
    std::optional<std::size_t> total;
    std::string head;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stopping_ && std::chrono::steady_clock::now() < deadline && received.size() < kMaxRequestBytes) {
      // total is unknown until the blank line has arrived; from then on it says when the request
      // is complete.
      if (total && received.size() >= *total) break;
      if (!readable(connection)) continue;
      char buffer[16384];
      ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      received.append(buffer, static_cast<std::size_t>(n));
      auto end = received.find("\r\n\r\n");
      if (!total && end != std::string::npos) {
        // Keeps the line end of the last header, which header() needs to find where that value
        // stops.
        head = received.substr(0, end + 2);
        auto length = header(head, "content-length");
        // With the headers ending at 100 and a length of 50, total is 154, head has 102 bytes and
        // the body below runs from 104 for 50 bytes.
        total = end + 4 + (length.empty() ? 0 : std::stoul(length));
      }
    }
    // An incomplete request gets no answer and is not counted.
    if (!total || received.size() < *total) return;
    std::string body = received.substr(head.size() + 2, *total - head.size() - 2);
    int status = 204;
    {
      // The first rule that matches decides. A request to another path is counted but uses up none
      // of the planned 503 answers.
      std::lock_guard lock(mutex_);
      ++requests_;
      contentTypes_.push_back(header(head, "content-type"));
      if (head.rfind("POST /collect ", 0) != 0) {
        status = 404;
      } else if (failuresLeft_ > 0) {
        --failuresLeft_;
        status = 503;
      } else if (!refusedText_.empty() && body.find(refusedText_) != std::string::npos) {
        status = refusedStatus_;
      } else if (static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n')) > maxRecords_) {
        status = 413;
      } else {
        // Keeps a last line without a line end too, and adds no empty line after a final one.
        for (std::size_t start = 0; start < body.size();) {
          auto end = body.find('\n', start);
          if (end == std::string::npos) end = body.size();
          lines_.push_back(body.substr(start, end - start));
          start = end + 1;
        }
      }
    }
    std::string reply = "HTTP/1.1 " + std::to_string(status) + " Collector\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<std::string> contentTypes_;
  int requests_ = 0;
  int failuresLeft_;
  std::string refusedText_;
  int refusedStatus_ = 0;
  // The largest possible value, so there is no limit until a test sets one.
  std::size_t maxRecords_ = static_cast<std::size_t>(-1);
};

}  // namespace ct::testing
