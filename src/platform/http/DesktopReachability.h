#pragma once
#include <string>
#include <vector>

#include "platform/http/NetworkReachability.h"

namespace ct {

// Process-wide network settings; `offline` is the --offline switch.
struct NetworkSettings {
  bool offline = false;  // report "not reachable" whatever the machine has
};

// One network interface as the desktop check sees it (all addresses of a name merged).
struct NetworkInterface {
  std::string name;
  bool up = false;               // administratively up and running
  bool loopback = false;
  bool hasRoutableAddress = false;  // an IPv4 or IPv6 address that is not loopback or link-local
};

// A usable interface is up, not loopback, with a routable address. Any usable local-area
// interface wins over a carrier one (wwan*, wwp*, ppp*, rmnet*), as a phone prefers Wi-Fi.
NetworkReachability classifyInterfaces(const std::vector<NetworkInterface>& interfaces);

// The machine's interfaces, read with getifaddrs.
std::vector<NetworkInterface> listNetworkInterfaces();

class DesktopReachability final : public ReachabilityProvider {
 public:
  explicit DesktopReachability(NetworkSettings settings = {}) : settings_(settings) {}
  NetworkReachability reachability() const override;

 private:
  NetworkSettings settings_;
};

}  // namespace ct
