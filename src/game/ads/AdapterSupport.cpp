/*
 * Reads the test flag and the listener object's name from the current AdsSequence, or false and an
 * empty name without one, and builds AdMob requests.
 */
#include "game/ads/AdapterSupport.h"

#include "game/ads/AdsSequence.h"
#include "runtime/GameObject.h"

namespace ct::ads {

bool testAds() { return AdsSequence::instance && AdsSequence::instance->Test_Ads; }

std::string listenerName() { return AdsSequence::instance ? AdsSequence::instance->gameObject().name : std::string(); }

admob::AdRequest CreateAdRequest() {
  admob::AdRequest request;
  request.tagForChildDirectedTreatment = false;
  request.extras["color_bg"] = "9B30FF";
  return request;
}

}  // namespace ct::ads
