#pragma once

namespace ct {

// How the device could reach the internet right now, as the game asks it.
enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork, ReachableViaCarrierDataNetwork };

class ReachabilityProvider {
 public:
  virtual ~ReachabilityProvider() = default;
  virtual NetworkReachability reachability() const = 0;
};

}  // namespace ct
