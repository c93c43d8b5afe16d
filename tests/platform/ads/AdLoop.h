#pragma once
#include "platform/ads/AdSimulator.h"
#include "runtime/MainLoopQueue.h"

namespace ct {

// The main loop as the game runs it: the networks' clock moves on, then posted work runs.
struct Loop {
  MainLoopQueue queue;
  double now = 0;
  void frame(AdSimulator& sim, double step = 0.125) {
    now += step;
    sim.advanceTo(now);
    queue.drain();
  }
};

// Every network and format with the same fill rate, answer latency and advert length.
inline AdSimSettings uniform(double fill, double latency, double length = 2.0) {
  AdSimSettings settings;
  for (auto& network : settings.table)
    for (auto& format : network) format = {fill, latency, length};
  return settings;
}

}  // namespace ct
