/*
 * Works out whether the machine has a network, and of which kind, from its interfaces alone,
 * without sending anything. listNetworkInterfaces gathers the system's entries into one record per
 * interface, and classifyInterfaces picks the answer from them. The offline setting overrides
 * both.
 */
#include "platform/http/DesktopReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <string_view>

namespace ct {
namespace {

bool isCarrierName(std::string_view name) {
  // Matches by prefix, so "ppp0" counts as a carrier link; substr shortens itself for names
  // shorter than the prefix.
  for (std::string_view prefix : {"wwan", "wwp", "ppp", "rmnet"})
    if (name.substr(0, prefix.size()) == prefix) return true;
  return false;
}

bool isRoutable(const sockaddr* address) {
  if (!address) return false;
  if (address->sa_family == AF_INET) {
    const auto ip = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
    const bool loopback = (ip >> 24) == 127;
    const bool linkLocal = (ip >> 16) == 0xA9FE;  // 169.254/16: no DHCP answer, no way out
    return ip != 0 && !loopback && !linkLocal;
  }
  if (address->sa_family == AF_INET6) {
    const auto& ip = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    return !IN6_IS_ADDR_LOOPBACK(&ip) && !IN6_IS_ADDR_LINKLOCAL(&ip) && !IN6_IS_ADDR_UNSPECIFIED(&ip);
  }
  return false;
}

}  // namespace

NetworkReachability classifyInterfaces(const std::vector<NetworkInterface>& interfaces) {
  bool carrier = false;
  for (const auto& interface : interfaces) {
    if (!interface.up || interface.loopback || !interface.hasRoutableAddress) continue;
    // One usable non-carrier interface settles the answer wherever it stands in the list; a
    // carrier is only noted, in case nothing better follows.
    if (!isCarrierName(interface.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
    carrier = true;
  }
  return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

std::vector<NetworkInterface> listNetworkInterfaces() {
  std::vector<NetworkInterface> interfaces;
  ifaddrs* list = nullptr;
  // A failed query gives an empty list, which is classified as not reachable.
  if (::getifaddrs(&list) != 0) return interfaces;
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_name) continue;
    // getifaddrs returns an entry per address, so the same name can come up several times.
    auto found = std::find_if(interfaces.begin(), interfaces.end(),
                              [&](const NetworkInterface& known) { return known.name == entry->ifa_name; });
    if (found == interfaces.end()) {
      interfaces.push_back(NetworkInterface{entry->ifa_name});
      // push_back may have moved the elements, so the iterator is taken anew.
      found = std::prev(interfaces.end());
    }
    found->up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
    found->loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
    // Once true it stays true: an interface with a link-local and a global IPv6 address counts as
    // routable in either order.
    found->hasRoutableAddress = found->hasRoutableAddress || isRoutable(entry->ifa_addr);
  }
  ::freeifaddrs(list);
  return interfaces;
}

NetworkReachability DesktopReachability::reachability() const {
  if (settings_.offline) return NetworkReachability::NotReachable;
  return classifyInterfaces(listNetworkInterfaces());
}

}  // namespace ct
