// What a finished 512x512 picture download costs the main loop in the frame it arrives:
// the drain of the completion queue plus the completion handler that takes the picture.
// Transfer and decoding happen on the client's workers and are not counted. Compared with
// the floor (draining a task that hands over a buffer of the same size) and with what
// decoding on the main loop would cost instead. Goal: at most 0.5 ms per arrival.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/http/CurlWebClient.h"
#include "platform/picture/PictureCodec.h"
#include "runtime/MainLoopQueue.h"

namespace {

using Clock = std::chrono::steady_clock;

ct::Picture noisePicture(int side) {
  ct::Picture picture{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4)};
  std::uint32_t state = 12345;
  for (auto& byte : picture.rgba) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  return picture;
}

const std::string& promoPng() {
  static const std::string bytes = ct::encodePng(noisePicture(512)).bytes;
  return bytes;
}

// Answers every request on 127.0.0.1 with the same PNG, until destroyed.
class PictureServer {
 public:
  PictureServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 16) != 0)
      throw std::runtime_error("picture server could not listen");
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    reply_ = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: " +
             std::to_string(promoPng().size()) + "\r\n\r\n" + promoPng();
    thread_ = std::thread([this] { serve(); });
  }
  ~PictureServer() {
    stopping_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/promo.png"; }

 private:
  void serve() {
    while (!stopping_) {
      pollfd ready{fd_, POLLIN, 0};
      if (::poll(&ready, 1, 20) <= 0) continue;
      const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      char request[4096];
      std::string head;
      while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        const ssize_t n = ::recv(client, request, sizeof request, 0);
        if (n <= 0) break;
        head.append(request, static_cast<std::size_t>(n));
      }
      std::string_view rest = reply_;
      while (!rest.empty()) {
        const ssize_t n = ::send(client, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (n <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(n));
      }
      ::close(client);
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::string reply_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// The whole main-loop side of one arrival, as the promotion code does it: the queue is
// drained and the handler keeps the decoded picture for display.
void BM_DownloadedPictureArrival(benchmark::State& state) {
  PictureServer server;
  ct::MainLoopQueue queue;
  ct::CurlWebClient client(queue);
  ct::Picture shown;
  int failures = 0;
  double worst = 0;
  for (auto _ : state) {
    client.getPicture(server.url(), [&](ct::WebResponse response) {
      if (response.ok() && response.picture)
        shown = std::move(*response.picture);
      else
        ++failures;
    });
    for (int i = 0; i < 20000 && queue.pending() == 0; ++i) std::this_thread::sleep_for(std::chrono::microseconds(50));
    const auto start = Clock::now();
    queue.drain();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["worst_us"] = worst * 1e6;
  if (failures > 0 || shown.width != 512) state.SkipWithError("downloads failed");
}
BENCHMARK(BM_DownloadedPictureArrival)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

// The floor: a task handing over a buffer of the same size through the same queue.
void BM_FloorQueueHandOver(benchmark::State& state) {
  ct::MainLoopQueue queue;
  std::vector<std::uint8_t> shown;
  std::vector<std::uint8_t> incoming(512 * 512 * 4, 7);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::uint8_t> copy = incoming;
    queue.post([&shown, pixels = std::move(copy)]() mutable { shown = std::move(pixels); });
    state.ResumeTiming();
    queue.drain();
  }
  benchmark::DoNotOptimize(shown.data());
}
BENCHMARK(BM_FloorQueueHandOver)->Unit(benchmark::kMicrosecond);

// What the frame would pay if the picture were decoded on the main loop.
void BM_DecodeOnMainLoopInstead(benchmark::State& state) {
  const std::string& png = promoPng();
  for (auto _ : state) {
    auto decoded = ct::decodePicture(png);
    benchmark::DoNotOptimize(decoded.picture.rgba.data());
  }
}
BENCHMARK(BM_DecodeOnMainLoopInstead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
