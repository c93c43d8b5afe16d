// A minute of game time on the delivery level in a real window (SDL2 and OpenGL on a private
// Xvfb, Mesa llvmpipe), the autopilot riding: from "Start" on, frames a second, the longest
// gap between two presented frames and how many were over 20 ms. The window paces itself to
// 60 a second, as `./run` does. Level 22 of "Cofee" on the bike: four deliveries, longer than
// the minute, so the whole minute is riding, cut-scenes and the "Ok" between deliveries.
// COURIER_DRIVE_SECONDS sets the length, COURIER_DRIVE_LEVEL the level.
// The floor is the same window on an empty scene, doing nothing but sleeping to 60 a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "OnVirtualDisplay.h"
#include "WindowSession.h"
#include "app/desktop/DesktopApp.h"
#include "game/gameplay/LevelAutopilot.h"
#include "game/kit/AIDriver.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"

namespace {

using Clock = std::chrono::steady_clock;

double envNumber(const char* name, double fallback) {
  const char* text = std::getenv(name);
  const double value = text ? std::atof(text) : fallback;
  return value > 0 ? value : fallback;
}

double driveSeconds() { return envNumber("COURIER_DRIVE_SECONDS", 60.0); }

// Wall time between presented frames.
struct Gaps {
  double longest = 0, total = 0;
  long long over20ms = 0, frames = 0, longestAt = 0;
  Clock::time_point last{};
  void start() { last = Clock::now(); }
  void presented(long long frame) {
    const auto now = Clock::now();
    const double gap = std::chrono::duration<double>(now - last).count();
    last = now;
    if (gap > longest) longest = gap, longestAt = frame;
    over20ms += gap > 0.020;
    total += gap;
    ++frames;
  }
  void report(benchmark::State& state) const {
    state.counters["fps"] = total > 0 ? static_cast<double>(frames) / total : 0;
    state.counters["longest_ms"] = longest * 1000;
    state.counters["over_20ms"] = static_cast<double>(over20ms);
    state.counters["longest_at"] = static_cast<double>(longestAt);
    state.counters["frames"] = static_cast<double>(frames);
  }
};

using ct::bench::clickActive;

// Plays the level as a player at the keyboard would, one call after each presented frame:
// answers the phone, presses "Start", then lets the autopilot ride for the given game time.
// A level that ends inside the minute starts again from the phone call; the frames from its
// end to the next "Start" (the scene reload among them) are kept apart from the riding ones.
// The window sets the keyboard's axes at the top of each frame, so the autopilot's turn is
// posted to the main loop, which runs inside the next frame before the vehicles read them.
class WindowRide {
 public:
  WindowRide(ct::Engine& engine, double seconds) : engine_(engine), seconds_(seconds) {}

  void presented(long long frame) {
    switch (phase_) {
      case Phase::Briefing:
        if (levelsEnded_ > 0) between.presented(frame);
        engine_.mainLoop().post([this] { brief(); });
        break;
      case Phase::Riding:
        riding.presented(frame);
        if (turnAt_ != Clock::time_point{}) work.add(std::chrono::duration<double>(Clock::now() - turnAt_).count());
        if (ridden() >= seconds_) {
          phase_ = Phase::Done;
          engine_.application().Quit();
          break;
        }
        engine_.mainLoop().post([this] { ride(); });
        break;
      case Phase::Done:
        break;
    }
  }

  bool finishedMinute() const { return phase_ == Phase::Done && !cutShort_; }
  // Ends the ride and runs what is still posted, while this ride is there to run it.
  void stop() {
    if (phase_ != Phase::Done) cutShort_ = true;
    phase_ = Phase::Done;
    engine_.mainLoop().drain();
  }
  int targets() const { return targets_ + (pilot_ ? pilot_->targets() : 0); }
  double metres() const { return metres_; }
  int levelsEnded() const { return levelsEnded_; }

  Gaps riding, between;
  // From the autopilot's turn inside a frame to that frame on screen: the frame's own work.
  struct Work {
    double longest = 0, total = 0;
    long long count = 0;
    void add(double s) {
      longest = std::max(longest, s);
      total += s;
      ++count;
    }
  } work;

 private:
  enum class Phase { Briefing, Riding, Done };

  double ridden() const { return riddenBefore_ + engine_.time().time - segmentAt_; }

  void brief() {
    if (phase_ != Phase::Briefing) return;
    clickActive(engine_, "Answer");
    if (clickActive(engine_, "Start")) {
      phase_ = Phase::Riding;
      segmentAt_ = engine_.time().time;
      riding.last = levelsEnded_ > 0 ? between.last : Clock::now();
      turnAt_ = {};
      pilot_ = std::make_unique<ct::LevelAutopilot>(engine_);
    }
  }

  void ride() {
    if (phase_ != Phase::Riding || !pilot_) return;
    turnAt_ = Clock::now();
    if (pilot_->step() != ct::LevelAutopilot::Outcome::Playing) {
      ++levelsEnded_;
      riddenBefore_ += engine_.time().time - segmentAt_;
      targets_ += pilot_->targets();
      pilot_.reset();
      clickActive(engine_, "Restart");
      phase_ = Phase::Briefing;
      between.last = riding.last;
      haveLast_ = false;
      return;
    }
    if (auto* driver = ct::AIDriver::player()) {
      const ct::Vec3 at = driver->gameObject().transform().position();
      if (haveLast_) metres_ += std::hypot(at.x - last_.x, at.z - last_.z);
      last_ = at;
      haveLast_ = true;
    }
  }

  ct::Engine& engine_;
  double seconds_;
  Phase phase_ = Phase::Briefing;
  double segmentAt_ = 0, riddenBefore_ = 0;
  Clock::time_point turnAt_{};
  std::unique_ptr<ct::LevelAutopilot> pilot_;
  int targets_ = 0, levelsEnded_ = 0;
  double metres_ = 0;
  ct::Vec3 last_;
  bool haveLast_ = false, cutShort_ = false;
};

void DriveLevelWindow(benchmark::State& state) {
  const double seconds = driveSeconds();
  for (auto _ : state) {
    ct::bench::WindowSession session;
    auto& engine = session.engine;
    engine->settings().SetString("Mode", "Cofee");
    engine->settings().SetInt("CurrentLevel", static_cast<int>(envNumber("COURIER_DRIVE_LEVEL", 22)));
    engine->scenes().LoadScene("MainScene");
    WindowRide ride(*engine, seconds);
    ct::desktop::DesktopOptions desktop;
    // A bound in case the level never starts: the briefing and three times the minute.
    desktop.maxFrames = static_cast<long long>((seconds * 3 + 30) * 60);
    desktop.onPresented = [&](long long frame) { ride.presented(frame); };
    const int status = ct::desktop::runDesktop(*engine, desktop);
    ride.stop();
    if (status != 0) {
      state.SkipWithError("no window");
      return;
    }
    if (!ride.finishedMinute()) {
      state.SkipWithError("the level did not start, or the ride was cut short");
      return;
    }
    ride.riding.report(state);
    state.counters["work_mean_ms"] = ride.work.count ? ride.work.total / static_cast<double>(ride.work.count) * 1000 : 0;
    state.counters["work_longest_ms"] = ride.work.longest * 1000;
    state.counters["between_longest_ms"] = ride.between.longest * 1000;
    state.counters["targets"] = ride.targets();
    state.counters["metres"] = ride.metres();
    state.counters["levels_ended"] = ride.levelsEnded();
  }
}
BENCHMARK(DriveLevelWindow)->Iterations(1)->Unit(benchmark::kSecond);

// The same window on a scene with nothing in it: the pacing, the swap and the clear alone.
void FloorEmptyWindow(benchmark::State& state) {
  const double seconds = std::min(driveSeconds(), 20.0);
  for (auto _ : state) {
    ct::bench::WindowSession session;
    auto& engine = session.engine;
    engine->scenes().Register("Empty", [](ct::Engine&) {});
    engine->scenes().LoadScene("Empty");
    Gaps gaps;
    ct::desktop::DesktopOptions desktop;
    desktop.maxFrames = static_cast<long long>(seconds * 60) + 3;
    desktop.onPresented = [&](long long frame) {
      if (frame == 3) gaps.start();  // the first frames warm up
      if (frame > 3) gaps.presented(frame);
    };
    if (ct::desktop::runDesktop(*engine, desktop) != 0) {
      state.SkipWithError("no window");
      return;
    }
    gaps.report(state);
  }
}
BENCHMARK(FloorEmptyWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  return ct::bench::runOnVirtualDisplay(argc, argv);
}
