/*
 * Carries out web requests on a pool of worker threads and returns each result through the main
 * loop's queue. A request goes from submit into a bounded waiting list, a worker takes it out and
 * runs transfer, and deliver posts the completion. The mutex guards the waiting list and the
 * stopping flag, while `abort` is atomic because running transfers are given its address.
 */
#include "platform/http/CurlWebClient.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/MainLoopQueue.h"

namespace ct {
// One request waiting for the transfer thread (a member's type, so not file-private).
struct CurlJob {
  std::string url;
  bool picture = false;
  WebClient::Done done;
};

namespace {

void deliver(MainLoopQueue& queue, WebClient::Done done, WebResponse response) {
  // The lambda is mutable so that the response can be moved, not copied, into the callback.
  queue.post([done = std::move(done), response = std::move(response)]() mutable { done(std::move(response)); });
}

WebResponse failed(std::string error) {
  WebResponse response;
  response.error = std::move(error);
  return response;
}

}  // namespace

struct CurlWebClient::Impl {
  MainLoopQueue& queue;
  CurlWebClientOptions options;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<CurlJob> waiting;
  bool stopping = false;
  std::atomic<bool> abort{false};
  std::vector<std::thread> workers;

  Impl(MainLoopQueue& q, CurlWebClientOptions o) : queue(q), options(std::move(o)) {}

  void submit(CurlJob job) {
    {
      std::lock_guard lock(mutex);
      // Counts only waiting requests, not those already running: with the default of 32, two busy
      // workers and a full list, the next request fails.
      if (waiting.size() < options.maxWaiting) {
        waiting.push_back(std::move(job));
        wake.notify_one();
        return;
      }
    }
    // Reached only when the job was not moved into the list, so its callback is intact. The
    // refusal too goes through the queue, so `done` does not run inside getText or getPicture.
    deliver(queue, std::move(job.done), failed("too many transfers waiting"));
  }

  WebResponse transfer(const CurlJob& job) const {
    HttpRequest request;
    request.url = job.url;
    request.limits = job.picture ? options.pictureLimits : options.textLimits;
    request.cancel = &abort;
    HttpResult result = performHttp(request);
    WebResponse response;
    response.status = result.status;
    response.error = std::move(result.error);
    if (!job.picture) {
      response.body = std::move(result.body);
      return response;
    }
    // Without a good response there is no picture to decode, and the transfer's own error is kept.
    if (!response.ok()) return response;
    auto decoded = decodePicture(result.body, options.pictureDecodeLimits);
    if (decoded.ok())
      response.picture = std::move(decoded.picture);
    else
      response.error = std::move(decoded.error);
    return response;
  }

  void work() {
    for (;;) {
      CurlJob job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stopping || !waiting.empty(); });
        // Checked before the list, so workers leave waiting jobs where they are for the destructor
        // to complete.
        if (stopping) return;
        job = std::move(waiting.front());
        waiting.pop_front();
      }
      // The callback may be moved out before transfer runs, which is harmless because transfer
      // reads only the URL and the picture flag.
      deliver(queue, std::move(job.done), transfer(job));
    }
  }
};

CurlWebClient::CurlWebClient(MainLoopQueue& queue, CurlWebClientOptions options)
    : impl_(std::make_unique<Impl>(queue, std::move(options))) {
  initNetwork();
  // With no workers, requests would wait forever, so 0 is raised to 1.
  const std::size_t count = std::max<std::size_t>(impl_->options.workers, 1);
  for (std::size_t i = 0; i < count; ++i) impl_->workers.emplace_back([impl = impl_.get()] { impl->work(); });
}

CurlWebClient::~CurlWebClient() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  // Set after `stopping`, so a worker whose transfer is cut off finds the flag set and exits
  // instead of taking another job.
  impl_->abort = true;
  impl_->wake.notify_all();
  for (auto& worker : impl_->workers) worker.join();
  // The workers are joined by now, so the list is read without the mutex.
  for (auto& job : impl_->waiting) deliver(impl_->queue, std::move(job.done), failed("transfer aborted"));
}

void CurlWebClient::getText(std::string url, Done done) {
  impl_->submit(CurlJob{std::move(url), false, std::move(done)});
}

void CurlWebClient::getPicture(std::string url, Done done) {
  impl_->submit(CurlJob{std::move(url), true, std::move(done)});
}

}  // namespace ct
