/*
 * Passes every request on to the inner client with its completion wrapped, so the pending count
 * drops only after that completion has returned.
 */
#include "app/cli/CountingWebClient.h"

namespace ct::cli {

WebClient::Done CountingWebClient::counted(Done done) {
  ++*pending_;
  // The lambda shares ownership of the counter, so a completion arriving after this client is gone
  // still has one to lower.
  return [pending = pending_, done = std::move(done)](WebResponse response) {
    done(std::move(response));
    --*pending;
  };
}

void CountingWebClient::getText(std::string url, Done done) { inner_->getText(std::move(url), counted(std::move(done))); }

void CountingWebClient::getPicture(std::string url, Done done) {
  inner_->getPicture(std::move(url), counted(std::move(done)));
}

}  // namespace ct::cli
