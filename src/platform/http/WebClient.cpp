/*
 * Wraps a completion callback so that its owner, if still alive, stays alive throughout the call.
 */
#include "platform/http/WebClient.h"

namespace ct {

WebClient::Done guardedBy(std::weak_ptr<const void> owner, WebClient::Done done) {
  return [owner = std::move(owner), done = std::move(done)](WebResponse response) {
    if (auto alive = owner.lock()) done(std::move(response));
  };
}

}  // namespace ct
