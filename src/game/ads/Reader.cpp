#include "game/ads/Reader.h"

#include <pugixml.hpp>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "game/ads/AdsSequence.h"
#include "game/ads/AdsRecord.h"
#include "game/ads/ConfigValues.h"
#include "game/ads/WellFormed.h"
#include "game/promo/Icon_CrossPromo.h"
#include "game/promo/Promo_Image.h"
#include "platform/http/NetworkReachability.h"
#include "platform/http/WebAwait.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/PrintableText.h"
#include "runtime/Transaction.h"

namespace ct {
namespace {

// Identifier attributes in reading order, with the slot each fills.
constexpr std::pair<AdsRecord::Attribute, int> kIdentifierSlots[] = {
    {AdsRecord::AdmobInterstitialAdUnitID, 0}, {AdsRecord::AdmobRewardedVideoAdUnitID, 1},
    {AdsRecord::AdmobBannerAdUnitID, 2},       {AdsRecord::AdmobNativeAdUnitID, 3},
    {AdsRecord::AdmobAppID, 15},               {AdsRecord::ApplovinID, 4},
    {AdsRecord::UnityadsAppID, 5},             {AdsRecord::FacebookInterstitialUnitId, 7},
    {AdsRecord::FacebookRewardedUnitId, 8},    {AdsRecord::FacebookNativeId, 9},
    {AdsRecord::FacebookBannerId, 10}};
constexpr std::pair<AdsRecord::Attribute, int> kInterstitialOrders[] = {
    {AdsRecord::MainMenu, 0}, {AdsRecord::OnSuccess, 1}, {AdsRecord::OnFailure, 2}, {AdsRecord::LoadingScene1, 4}};

// One group of a record: whatever fails inside a receiver abandons the rest of that group only.
template <class Group>
void guarded(Group group) {
  try {
    group();
  } catch (const std::exception&) {
  }
}

// What a failed request gets: random orders and the identifiers an earlier run saved.
void runDefaults() {
  guarded([] {
    auto* ads = AdsSequence::instance;
    if (!ads) return;
    ads->InspectorInterstitialAdsInit_Withoutnet();
    ads->InspectorRewardAdsInit_Withoutnet();
    ads->InspectorNativeAdsInit_Withoutnet();
    ads->AdsIdsInit_withoutNet();
  });
}

bool isPromotionList(AdsRecord::Attribute a) {
  return a == AdsRecord::storeLink || a == AdsRecord::imgLinks || a == AdsRecord::IconStoreLinks ||
         a == AdsRecord::IconImgLinks;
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
    runDefaults();
    return;
  }
  // The server's text, as one line: it cannot start a line of its own in the log.
  Log::info(printable(response.body));
  // A body that is not a well-formed document is no configuration: none of it is used.
  auto refused = ads::notWellFormed(response.body);
  auto doc = std::make_shared<pugi::xml_document>();
  if (!refused) {
    const auto parsed = doc->load_buffer(response.body.data(), response.body.size(), AdsRecord::kParseOptions);
    if (!parsed) refused = parsed.description();
  }
  if (refused) {
    Log::info("The advert configuration is not well-formed XML (" + *refused + "); the defaults are used");
    runDefaults();
    return;
  }
  xmlObj = std::move(doc);
  getIDs();
}

void Reader::getIDs() {
  if (!xmlObj) return;
  // Every key the document saves reaches the file in one commit: one per key would hold
  // the frame for as long as the disk takes to sync each.
  std::optional<Transaction> together;
  try {
    together.emplace(engine().database());
  } catch (const std::runtime_error& e) {
    Log::warning(std::string("The advert configuration's keys are written one by one: ") + e.what());
  }
  for (auto record : xmlObj->document_element().children("IDs")) applyRecord(record);
  if (!together) return;
  try {
    together->commit();
  } catch (const std::runtime_error& e) {
    Log::warning(std::string("The advert configuration's keys were not stored: ") + e.what());
  }
}

void Reader::applyRecord(const pugi::xml_node& node) { apply(AdsRecord::read(node)); }

void Reader::apply(const AdsRecord& record) {
  using A = AdsRecord;
  auto* ads = AdsSequence::instance;
  // Lists are taken up to a bound; the log says what was left out.
  auto list = [&record](A::Attribute a) {
    auto cut = ads::cutList(record.value(a), isPromotionList(a) ? ads::kMaxPromoEntries : ads::kMaxOrderEntries);
    if (cut.cut())
      Log::info("\"" + std::string(AdsRecord::nameOf(a)) + "\" lists " + std::to_string(cut.total) +
                " entries; only the first " + std::to_string(cut.entries.size()) + " are used");
    return std::move(cut.entries);
  };
  guarded([&] {
    if (!ads || !record.has(A::testAds)) return;
    auto value = ads::parseBoolean(record.value(A::testAds));
    if (!value) return;
    ads->Test_Ads = *value;
    Log::info(*value ? "True" : "False");
  });
  guarded([&] {
    if (!ads) return;
    // Strictly in order: the first missing list skips the later ones and the identifiers.
    for (const auto& [attribute, placement] : kInterstitialOrders) {
      if (!record.has(attribute)) return;
      ads->InspectorInterstitialAdsInit(list(attribute), placement);
    }
    if (!record.has(A::onReward)) return;
    ads->InspectorRewardAdsInit(list(A::onReward), 3);
    if (!record.has(A::onNative)) return;
    ads->InspectorNativeAdsInit(list(A::onNative), 3);
    for (const auto& [attribute, slot] : kIdentifierSlots)
      if (record.has(attribute)) (*Adids)[static_cast<std::size_t>(slot)] = std::string(record.value(attribute));
    ads->AdsIdsInit(*Adids);
  });
  guarded([&] {
    if (record.has(A::storeLink) && record.has(A::imgLinks) && Promo_Image::ins)
      Promo_Image::ins->PromoLinks(list(A::storeLink), list(A::imgLinks));
  });
  guarded([&] {
    if (record.has(A::IconStoreLinks) && record.has(A::IconImgLinks) && Icon_CrossPromo::ins)
      Icon_CrossPromo::ins->PromoLinks(list(A::IconStoreLinks), list(A::IconImgLinks));
  });
  guarded([&] {
    if (ads && record.has(A::apiLevel) && ads::parseInteger(record.value(A::apiLevel)))
      ads->ApiLevel(std::string(record.value(A::apiLevel)));
  });
  guarded([&] {
    if (ads && record.has(A::BannerData)) ads->bannerData(list(A::BannerData));
  });
}

}  // namespace ct
