/*
 * Provides the socket layer of the test servers. One thread accepts connections and starts another
 * for each, which runs the handler on a RawConnection and then closes the socket. Waiting is done
 * in short slices that look at the shared stop flag in between, so that the destructor can set the
 * flag and join the threads. Bytes received beyond what was asked for stay in the connection's
 * buffer for the next read.
 */
#include "platform/http/RawSocketServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ct::test {
namespace {

int bindLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port; getsockname then tells which one it chose.
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    throw std::runtime_error("bind failed");
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

bool RawConnection::receiveSome() {
  char buffer[4096];
  // At most 400 polls of 50 ms, so a silent peer is given up after about 20 s. The result is false
  // for a timeout, a stop, a closed peer or an error alike.
  for (int i = 0; i < 400 && !stopping(); ++i) {
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, 50) <= 0) continue;
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    received_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  return false;
}

std::optional<std::string> RawConnection::readRequestHead() {
  std::size_t end;
  while ((end = received_.find("\r\n\r\n")) == std::string::npos) {
    // The size is checked before each read, so a head without an end is abandoned soon after 64
    // KiB.
    if (received_.size() > 64 * 1024 || !receiveSome()) return std::nullopt;
  }
  std::string head = received_.substr(0, end + 4);
  // Only the head is removed; the start of a body that came in the same read is left for
  // readBytes.
  received_.erase(0, end + 4);
  return head;
}

std::optional<std::string> RawConnection::readBytes(std::size_t count) {
  while (received_.size() < count)
    if (!receiveSome()) return std::nullopt;
  std::string bytes = received_.substr(0, count);
  received_.erase(0, count);
  return bytes;
}

bool RawConnection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    if (stopping()) return false;
    pollfd ready{fd_, POLLOUT, 0};
    if (::poll(&ready, 1, 50) <= 0) continue;
    // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE would
    // kill the test process. A send may take only part of the bytes, and the loop goes on with the
    // rest.
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool RawConnection::pause(std::chrono::milliseconds duration) {
  const auto until = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < until) {
    if (stopping()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return !stopping();
}

struct RawSocketServer::Impl {
  Handler handler;
  int listenFd = -1;
  int port = 0;
  std::atomic<bool> stopping{false};
  std::atomic<int> accepted{0};
  std::thread acceptor;
  std::mutex mutex;
  std::vector<std::thread> connections;

  void acceptLoop() {
    while (!stopping) {
      pollfd ready{listenFd, POLLIN, 0};
      // The timeout lets the loop notice the stop flag even when nobody connects.
      if (::poll(&ready, 1, 50) <= 0) continue;
      const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      ++accepted;
      std::lock_guard lock(mutex);
      connections.emplace_back([this, fd] {
        // The connection holds a reference to the stop flag, so Impl must outlive this thread; the
        // joins in the destructor ensure that.
        RawConnection connection(fd, stopping);
        handler(connection);
        ::close(fd);
      });
    }
  }
};

RawSocketServer::RawSocketServer(Handler handler) : impl_(std::make_unique<Impl>()) {
  impl_->handler = std::move(handler);
  // Binding and listening come before the acceptor starts, so the port is known and clients can
  // connect as soon as the constructor returns.
  impl_->listenFd = bindLoopback(impl_->port);
  ::listen(impl_->listenFd, 16);
  impl_->acceptor = std::thread([impl = impl_.get()] { impl->acceptLoop(); });
}

RawSocketServer::~RawSocketServer() {
  impl_->stopping = true;
  // The acceptor goes first: after it has ended no thread is added to the list, which can then be
  // walked without the lock. The listening socket is closed last, when nothing polls it any more.
  impl_->acceptor.join();
  for (auto& connection : impl_->connections) connection.join();
  ::close(impl_->listenFd);
}

std::string RawSocketServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

int RawSocketServer::accepted() const { return impl_->accepted.load(); }

// Binds a port without listening on it, then releases it, so that a connection to the returned
// number is refused.
int unusedLoopbackPort() {
  int port = 0;
  ::close(bindLoopback(port));
  return port;
}

}  // namespace ct::test
