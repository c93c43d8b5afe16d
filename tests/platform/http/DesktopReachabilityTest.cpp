/*
 * Checks how a list of network interfaces becomes one reachability answer. Hand-made lists go
 * through classifyInterfaces with fixed expectations; the real machine's list is only checked for
 * its loopback entry and for agreement between DesktopReachability and the classifier.
 */
#include "platform/http/DesktopReachability.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ct {
namespace {

using R = NetworkReachability;

// The flags are, in order: up, loopback, has a routable address. This is the one combination that
// counts as a connection.
NetworkInterface usable(std::string name) { return {std::move(name), true, false, true}; }

struct ClassifyCase {
  const char* what;
  std::vector<NetworkInterface> interfaces;
  R expected;
};

TEST(ReachabilityTest, InterfacesClassifyAsThePhoneWouldReport) {
  // A local network wins over a carrier when both are usable, but a Wi-Fi interface that is down
  // does not hide a working ppp0.
  const std::vector<ClassifyCase> cases = {
      {"nothing", {}, R::NotReachable},
      {"loopback only", {{"lo", true, true, true}}, R::NotReachable},
      {"ethernet", {usable("eth0")}, R::ReachableViaLocalAreaNetwork},
      {"wi-fi", {usable("wlp2s0")}, R::ReachableViaLocalAreaNetwork},
      {"ethernet down", {{"eth0", false, false, true}}, R::NotReachable},
      {"ethernet without address", {{"enp3s0", true, false, false}}, R::NotReachable},
      {"mobile broadband", {usable("wwan0")}, R::ReachableViaCarrierDataNetwork},
      {"mobile broadband, predictable name", {usable("wwp0s20f0u6")}, R::ReachableViaCarrierDataNetwork},
      {"dial-up", {usable("ppp0")}, R::ReachableViaCarrierDataNetwork},
      {"carrier then wi-fi", {usable("wwan0"), usable("wlan0")}, R::ReachableViaLocalAreaNetwork},
      {"wi-fi down, carrier up", {{"wlan0", false, false, true}, usable("ppp0")}, R::ReachableViaCarrierDataNetwork},
  };
  for (const auto& c : cases) EXPECT_EQ(classifyInterfaces(c.interfaces), c.expected) << c.what;
}

TEST(ReachabilityTest, MachineListIncludesItsLoopback) {
  const auto interfaces = listNetworkInterfaces();
  const auto lo = std::find_if(interfaces.begin(), interfaces.end(), [](const auto& i) { return i.loopback; });
  ASSERT_NE(lo, interfaces.end());
  EXPECT_FALSE(lo->hasRoutableAddress);
}

TEST(ReachabilityTest, OfflineSettingForcesNotReachable) {
  EXPECT_EQ(DesktopReachability(NetworkSettings{true}).reachability(), R::NotReachable);
  // Compares two live readings, so the test passes on a machine with or without a network.
  EXPECT_EQ(DesktopReachability().reachability(), classifyInterfaces(listNetworkInterfaces()));
}

}  // namespace
}  // namespace ct
