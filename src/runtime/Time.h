#pragma once

namespace ct {

// The game's clocks. The scaled clock follows `timeScale` (0 = paused); the unscaled one does not.
struct Time {
  float timeScale = 1.0f;
  // The game stands still under a full-screen advert, as a phone pauses it: the scaled clock
  // stops (whatever `timeScale` says, which stays the game's own switch) and sound holds.
  bool paused = false;
  float deltaTime = 0.0f;          // scaled length of the current frame
  float unscaledDeltaTime = 0.0f;  // real length of the current frame
  double time = 0.0;               // scaled seconds since start
  double unscaledTime = 0.0;
  float fixedDeltaTime = 0.02f;
  // A long frame (a stall, a debugger) runs at most this much scaled time in fixed steps.
  float maximumDeltaTime = 1.0f / 3.0f;
  long long frameCount = 0;
};

}  // namespace ct
