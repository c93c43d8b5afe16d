#include "game/ads/Reader.h"

#include <pugixml.hpp>

#include <functional>
#include <utility>

#include "game/ads/AdsSequence.h"
#include "game/ads/ConfigValues.h"
#include "game/promo/Icon_CrossPromo.h"
#include "game/promo/Promo_Image.h"
#include "platform/http/NetworkReachability.h"
#include "platform/http/WebAwait.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"

namespace ct {
namespace {

// Identifier attributes in reading order, with the slot each fills.
constexpr std::pair<const char*, int> kIdentifierSlots[] = {
    {"AdmobInterstitialAdUnitID", 0}, {"AdmobRewardedVideoAdUnitID", 1}, {"AdmobBannerAdUnitID", 2},
    {"AdmobNativeAdUnitID", 3},       {"AdmobAppID", 15},                 {"ApplovinID", 4},
    {"UnityadsAppID", 5},             {"FacebookInterstitialUnitId", 7},  {"FacebookRewardedUnitId", 8},
    {"FacebookNativeId", 9},          {"FacebookBannerId", 10}};

struct Missing {};

// A required attribute's text; its absence abandons the group.
std::string required(const pugi::xml_node& record, const char* name) {
  auto attribute = record.attribute(name);
  if (!attribute) throw Missing{};
  return attribute.value();
}

// One group of a record: whatever fails inside it abandons the rest of that group only.
void guarded(const std::function<void()>& group) {
  try {
    group();
  } catch (...) {
  }
}

AdsSequence& mediator() {
  if (!AdsSequence::instance) throw Missing{};
  return *AdsSequence::instance;
}

}  // namespace

std::shared_ptr<pugi::xml_document> Reader::xmlObj;

void Reader::Start() { seturl(); }

void Reader::seturl() {
  url = baseUrl + "AdsXML/" + engine().application().identifier + ".xml";
  auto* reachability = engine().services().get<ReachabilityProvider>();
  const auto reach = reachability ? reachability->reachability() : NetworkReachability::NotReachable;
  if (reach == NetworkReachability::ReachableViaLocalAreaNetwork ||
      reach == NetworkReachability::ReachableViaCarrierDataNetwork) {
    SendRequest();
    AdsSequence::Internet_Available = true;
  } else {
    Log::info("Internet Not Available...");
    AdsSequence::Internet_Available = false;
    state_ = State::Done;
  }
}

void Reader::SendRequest() {
  Adids = std::make_unique<AdIdSlots>();
  state_ = State::Waiting;
  StartCoroutine(awaitResponse());
}

Routine Reader::awaitResponse() {
  auto* client = engine().services().get<WebClient>();
  if (!client) {
    complete(WebResponse{0, {}, std::nullopt, "no web client"});
    co_return;
  }
  WebResponse response = co_await fetchText(*client, url);
  complete(response);
}

void Reader::complete(const WebResponse& response) {
  state_ = State::Done;
  if (!response.ok()) {
    Log::info("Error");
    guarded([] {
      auto& ads = mediator();
      ads.InspectorInterstitialAdsInit_Withoutnet();
      ads.InspectorRewardAdsInit_Withoutnet();
      ads.InspectorNativeAdsInit_Withoutnet();
      ads.AdsIdsInit_withoutNet();
    });
    return;
  }
  Log::info(response.body);
  auto doc = std::make_shared<pugi::xml_document>();
  if (!doc->load_buffer(response.body.data(), response.body.size())) return;
  xmlObj = std::move(doc);
  getIDs();
}

void Reader::getIDs() {
  if (!xmlObj) return;
  for (auto record : xmlObj->document_element().children("IDs")) applyRecord(record);
}

void Reader::applyRecord(const pugi::xml_node& record) {
  guarded([&] {
    auto value = ads::parseBoolean(required(record, "testAds"));
    if (!value) return;
    mediator().Test_Ads = *value;
    Log::info(*value ? "True" : "False");
  });
  guarded([&] {
    auto& ads = mediator();
    ads.InspectorInterstitialAdsInit(ads::cutList(required(record, "MainMenu")), 0);
    ads.InspectorInterstitialAdsInit(ads::cutList(required(record, "OnSuccess")), 1);
    ads.InspectorInterstitialAdsInit(ads::cutList(required(record, "OnFailure")), 2);
    ads.InspectorInterstitialAdsInit(ads::cutList(required(record, "LoadingScene1")), 4);
    ads.InspectorRewardAdsInit(ads::cutList(required(record, "onReward")), 3);
    ads.InspectorNativeAdsInit(ads::cutList(required(record, "onNative")), 3);
    for (const auto& [name, slot] : kIdentifierSlots)
      if (auto attribute = record.attribute(name)) (*Adids)[static_cast<std::size_t>(slot)] = attribute.value();
    ads.AdsIdsInit(*Adids);
  });
  guarded([&] {
    auto stores = ads::cutList(required(record, "storeLink"));
    auto pictures = ads::cutList(required(record, "imgLinks"));
    if (!Promo_Image::ins) return;
    Promo_Image::ins->PromoLinks(stores, pictures);
  });
  guarded([&] {
    auto stores = ads::cutList(required(record, "IconStoreLinks"));
    auto pictures = ads::cutList(required(record, "IconImgLinks"));
    if (!Icon_CrossPromo::ins) return;
    Icon_CrossPromo::ins->PromoLinks(stores, pictures);
  });
  guarded([&] {
    const std::string text = required(record, "apiLevel");
    if (!ads::parseInteger(text)) return;
    mediator().ApiLevel(text);
  });
  guarded([&] { mediator().bannerData(ads::cutList(required(record, "BannerData"))); });
}

}  // namespace ct
