#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "runtime/Engine.h"
#include "support/TempDir.h"

namespace ct::test {

// A fresh engine on a data folder of its own, driven by hand in fixed steps.
class EngineFixture : public ::testing::Test {
 protected:
  // A binary fraction, so the clocks add up exactly and waits end on a known frame.
  static constexpr float kStep = 0.25f;

  void SetUp() override { start(); }
  void TearDown() override { engine_.reset(); }

  // A new run on the same data folder (the old engine shuts down first).
  void start() {
    engine_.reset();
    engine_ = std::make_unique<Engine>(EngineOptions{dir.path()});
  }
  void stop() { engine_.reset(); }

  void step(int frames = 1, float seconds = kStep) {
    for (int i = 0; i < frames; ++i) engine_->Step(seconds);
  }

  Engine& engine() { return *engine_; }

  TempDir dir;

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace ct::test
