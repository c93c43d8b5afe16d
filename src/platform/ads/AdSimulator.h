#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <random>
#include <thread>
#include <vector>

#include "platform/ads/AdScreen.h"
#include "platform/ads/AdSimSettings.h"

namespace ct {

class MainLoopQueue;
namespace admob {
class RewardBasedVideoAd;
}
namespace unityads {
class Advertisement;
}
namespace applovin {
class AppLovin;
}

// The networks' side of the simulated SDKs. Like the real SDKs, the networks answer on a
// thread of their own: a load is decided there (fill drawn from a generator seeded by
// --seed) after the network's latency, and every SDK callback is posted from there to the
// main loop, which runs it before game code sees it.
//
// Latency runs on the game's unscaled clock, handed over by `advanceTo` once a frame: the
// simulator thread works off everything due by then while the main loop waits, so the frame
// a callback arrives in depends only on the seed and the script, never on thread timing.
class AdSimulator {
 public:
  AdSimulator(MainLoopQueue& mainLoop, AdSimSettings settings, unsigned seed);
  ~AdSimulator();
  AdSimulator(const AdSimulator&) = delete;
  AdSimulator& operator=(const AdSimulator&) = delete;

  // After the network's latency the simulator thread decides whether the load fills
  // (`alwaysFill`: the published test units) and posts `done(filled)` to the main loop.
  void requestFill(AdNetwork network, AdFormat format, std::function<void(bool filled)> done,
                   bool alwaysFill = false);
  // An SDK callback: handed through the simulator thread to the main loop at the next pass.
  void deliver(std::function<void()> callback);

  // Main loop, once a frame: the networks' clock moves to `unscaledNow`, everything due has
  // been decided and posted when this returns, and the advert on screen plays on.
  void advanceTo(double unscaledNow);
  double now() const;

  AdBehaviour behaviour(AdNetwork network, AdFormat format) const;
  void setFillRate(AdNetwork network, AdFormat format, double rate);
  double closeAfter() const;

  // Main loop only.
  AdScreen& screen() { return screen_; }
  // Loads and callbacks not yet handed to the main loop.
  std::size_t inFlight() const;

  // The SDKs' process-wide objects.
  std::shared_ptr<admob::RewardBasedVideoAd> admobRewarded();
  std::shared_ptr<unityads::Advertisement> unityAds();
  std::shared_ptr<applovin::AppLovin> appLovin();

 private:
  struct Task {
    double due;
    std::uint64_t order;
    std::function<void()> run;
    bool operator>(const Task& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  void push(double due, std::function<void()> run);
  void work();
  double draw();  // simulator thread only

  MainLoopQueue& mainLoop_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, passDone_;
  std::priority_queue<Task, std::vector<Task>, std::greater<>> tasks_;
  AdSimSettings settings_;
  double clock_ = 0.0;   // the unscaled time the networks have reached
  double target_ = -1.0; // the pass in progress works off tasks due by then
  bool passing_ = false;
  bool stop_ = false;
  std::uint64_t order_ = 0;
  std::mt19937 random_;
  AdScreen screen_;
  std::shared_ptr<admob::RewardBasedVideoAd> admobRewarded_;
  std::shared_ptr<unityads::Advertisement> unity_;
  std::shared_ptr<applovin::AppLovin> appLovin_;
  std::thread thread_;
};

}  // namespace ct
