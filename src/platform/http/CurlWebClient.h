#pragma once
#include <cstddef>
#include <memory>

#include "platform/http/HttpTransfer.h"
#include "platform/http/WebClient.h"
#include "platform/picture/PictureCodec.h"

namespace ct {

class MainLoopQueue;

struct CurlWebClientOptions {
  std::size_t workers = 2;      // transfers running at once
  std::size_t maxWaiting = 32;  // requests queued behind them; more fail at once
  TransferLimits textLimits = TransferLimits::document();
  TransferLimits pictureLimits = TransferLimits::picture();
  PictureLimits pictureDecodeLimits;
};

// The real WebClient: transfers (and picture decoding) run on a small fixed pool of
// worker threads; each completion is posted to `queue` and runs when the main loop
// drains it. Destruction aborts running transfers, completes waiting ones with
// "transfer aborted" and joins the workers. `queue` must outlive the client.
class CurlWebClient final : public WebClient {
 public:
  explicit CurlWebClient(MainLoopQueue& queue, CurlWebClientOptions options = {});
  ~CurlWebClient() override;
  CurlWebClient(const CurlWebClient&) = delete;
  CurlWebClient& operator=(const CurlWebClient&) = delete;

  void getText(std::string url, Done done) override;
  void getPicture(std::string url, Done done) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ct
