#pragma once
#include <atomic>
#include <memory>

#include "platform/http/WebClient.h"

namespace ct::cli {

// The run's web client, counting requests from the call until their completion has run
// on the main loop, so a script can wait for the network to settle (await-network).
class CountingWebClient final : public WebClient {
 public:
  explicit CountingWebClient(std::shared_ptr<WebClient> inner) : inner_(std::move(inner)) {}

  void getText(std::string url, Done done) override;
  void getPicture(std::string url, Done done) override;
  // Requests sent whose completion has not reached the game yet.
  long pending() const { return pending_->load(); }

 private:
  Done counted(Done done);
  std::shared_ptr<WebClient> inner_;
  std::shared_ptr<std::atomic<long>> pending_ = std::make_shared<std::atomic<long>>(0);
};

}  // namespace ct::cli
