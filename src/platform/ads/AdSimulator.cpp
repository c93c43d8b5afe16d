/*
 * Keeps the networks' clock and a queue of timed tasks, and works the queue on its own thread.
 * Requests and callbacks become tasks; advanceTo moves the clock, starts a pass when something is
 * due and sleeps until the worker reports it done. mutex_ guards the clock, the queue, the
 * settings and the pass flags, and is released while a task runs. Results reach the main loop
 * through mainLoop_.
 */
#include "platform/ads/AdSimulator.h"

#include "platform/ads/AdMob.h"
#include "platform/ads/AppLovin.h"
#include "platform/ads/UnityAds.h"
#include "runtime/MainLoopQueue.h"

namespace ct {

// The thread starts work() at once, so thread_ must stay the last member: the others are then
// constructed before it runs.
AdSimulator::AdSimulator(MainLoopQueue& mainLoop, AdSimSettings settings, unsigned seed)
    : mainLoop_(mainLoop), settings_(settings), random_(seed), thread_([this] { work(); }) {}

AdSimulator::~AdSimulator() {
  {
    // The inner block releases the lock before the join; the worker needs it to wake up and see
    // stop_. Tasks still queued are dropped.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void AdSimulator::push(double due, std::function<void()> run) {
  std::lock_guard lock(mutex_);
  // order_ breaks ties, so tasks due at the same time run in the order they were pushed.
  tasks_.push({due, order_++, std::move(run)});
}

void AdSimulator::requestFill(AdNetwork network, AdFormat format, std::function<void(bool)> done, bool alwaysFill) {
  double due;
  {
    std::lock_guard lock(mutex_);
    // With a latency of 0.5, a request at clock 10.0 is due at 10.5; if frames come at 10.4 and
    // 10.6, it is decided in the second. The lock ends before push, which takes the same
    // non-recursive mutex.
    due = clock_ + settings_.at(network, format).latency;
  }
  push(due, [this, network, format, alwaysFill, done = std::move(done)]() mutable {
    double rate;
    {
      std::lock_guard lock(mutex_);
      rate = settings_.at(network, format).fillRate;
    }
    // Every load draws, so one network's answers never shift another's.
    const bool filled = draw() < rate || alwaysFill;
    mainLoop_.post([done = std::move(done), filled] { done(filled); });
  });
}

void AdSimulator::deliver(std::function<void()> callback) {
  // Due at the current clock, so the next advanceTo picks it up even if time has not moved.
  push(now(), [this, callback = std::move(callback)]() mutable { mainLoop_.post(std::move(callback)); });
}

void AdSimulator::advanceTo(double unscaledNow) {
  double step = 0;
  {
    std::unique_lock lock(mutex_);
    // The clock never runs backwards; an earlier or equal time gives a step of 0, which the screen
    // ignores.
    if (unscaledNow > clock_) {
      step = unscaledNow - clock_;
      clock_ = unscaledNow;
    }
    if (!tasks_.empty() && tasks_.top().due <= clock_) {
      target_ = clock_;
      passing_ = true;
      wake_.notify_all();
      // Waiting releases the mutex, which lets the worker take it and run the pass.
      passDone_.wait(lock, [this] { return !passing_; });
    }
  }
  // Done outside the lock, because an advert reaching its end may call deliver, which locks mutex_
  // again.
  screen_.advance(step);
}

void AdSimulator::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || passing_; });
    if (stop_) return;
    while (!tasks_.empty() && tasks_.top().due <= target_) {
      auto task = tasks_.top();
      tasks_.pop();
      // Tasks lock mutex_ themselves to read the fill rate, so holding it here would deadlock.
      lock.unlock();
      task.run();
      lock.lock();
    }
    passing_ = false;
    passDone_.notify_all();
  }
}

// Keeps the upper 24 of 32 random bits and divides by 2^24, giving 0 up to just below 1. A rate of
// 1 therefore fills every load, and a rate of 0 fills none by chance.
double AdSimulator::draw() { return static_cast<double>(random_() >> 8) / static_cast<double>(1u << 24); }

double AdSimulator::now() const {
  std::lock_guard lock(mutex_);
  return clock_;
}

AdBehaviour AdSimulator::behaviour(AdNetwork network, AdFormat format) const {
  std::lock_guard lock(mutex_);
  return settings_.at(network, format);
}

void AdSimulator::setFillRate(AdNetwork network, AdFormat format, double rate) {
  std::lock_guard lock(mutex_);
  settings_.at(network, format).fillRate = rate;
}

double AdSimulator::closeAfter() const {
  std::lock_guard lock(mutex_);
  return settings_.closeAfter;
}

std::size_t AdSimulator::inFlight() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

// Created on first use and then shared, so callers get the same object with its handlers and load
// state.
std::shared_ptr<admob::RewardBasedVideoAd> AdSimulator::admobRewarded() {
  if (!admobRewarded_) admobRewarded_ = std::make_shared<admob::RewardBasedVideoAd>(*this);
  return admobRewarded_;
}

std::shared_ptr<unityads::Advertisement> AdSimulator::unityAds() {
  if (!unity_) unity_ = std::make_shared<unityads::Advertisement>(*this);
  return unity_;
}

std::shared_ptr<applovin::AppLovin> AdSimulator::appLovin() {
  if (!appLovin_) appLovin_ = std::make_shared<applovin::AppLovin>(*this);
  return appLovin_;
}

}  // namespace ct
