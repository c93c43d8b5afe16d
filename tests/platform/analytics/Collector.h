#pragma once
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ct::testing {

// A port on 127.0.0.1 that refuses connections: bound, never listening.
class ClosedPort {
 public:
  ClosedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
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
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// An analytics collector on loopback: POST /collect with newline-separated JSON records.
// The first `failures` requests get 503; accepted bodies are kept line by line.
class Collector {
 public:
  explicit Collector(int port = 0, int failures = 0) : failuresLeft_(failures) {
    server_.Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      ++requests_;
      contentTypes_.push_back(request.get_header_value("Content-Type"));
      if (failuresLeft_ > 0) {
        --failuresLeft_;
        response.status = 503;
        return;
      }
      std::size_t start = 0;
      while (start < request.body.size()) {
        auto end = request.body.find('\n', start);
        if (end == std::string::npos) end = request.body.size();
        lines_.push_back(request.body.substr(start, end - start));
        start = end + 1;
      }
      response.status = 204;
    });
    port_ = port == 0 ? server_.bind_to_any_port("127.0.0.1") : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) throw std::runtime_error("collector cannot bind");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~Collector() {
    // stop() before the loop runs would be lost; connections queue meanwhile, so waiting is safe.
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_.stop();
    thread_.join();
  }
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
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
  httplib::Server server_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<std::string> contentTypes_;
  int requests_ = 0;
  int failuresLeft_;
  int port_ = 0;
};

}  // namespace ct::testing
