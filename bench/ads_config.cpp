// The advert configuration and the mediator, each against its floor in the same run:
// reading a document against a raw pugixml parse of the same text, applying a large document
// (1.2 MB: four promotion lists of 120,000 links and an order of 100,000 entries) against a
// raw parse of it (goal: well under a 16.7 ms frame), the identifier keys in one commit against
// one durable write, and an interstitial request against nothing.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <string>

#include "game/ads/AdsRecord.h"
#include "game/ads/AdsSequence.h"
#include "game/ads/Reader.h"
#include "game/ads/WellFormed.h"
#include "game/promo/Icon_CrossPromo.h"
#include "game/promo/Promo_Image.h"
#include "game/ads/SavedIdentifiers.h"
#include "platform/ads/AdMob.h"
#include "platform/ads/AdSimulator.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/PrintableText.h"
#include "runtime/SavedSettings.h"
#include "support/TempDir.h"

namespace {

std::string recordText(int n) {
  const std::string i = std::to_string(n);
  return R"(  <IDs testAds="false" MainMenu="ADMOBINTERSTITIAL,FACEBOOKINTERSTITIAL,UNITYADS,APPLOVININTERSTITIAL"
    OnSuccess="FACEBOOKINTERSTITIAL,ADMOBINTERSTITIAL,INTERSTITIAL_CROSSPROMO" OnFailure="UNITYADS,ADMOBINTERSTITIAL"
    LoadingScene1="ADMOBINTERSTITIAL,INTERSTITIAL_CROSSPROMO,FACEBOOKINTERSTITIAL"
    onReward="ADMOBREWARDEDVIDEO,UNITYADSREWARDEDVIDEO,FACEBOOKREWARDED" onNative="AdmobNative,FacebookNative"
    AdmobInterstitialAdUnitID="ca-app-pub-1234567890123456/123456789)" + i + R"(" AdmobRewardedVideoAdUnitID="ca-app-pub-1234567890123456/2234567890"
    AdmobBannerAdUnitID="ca-app-pub-1234567890123456/3234567890" AdmobNativeAdUnitID="ca-app-pub-1234567890123456/4234567890"
    AdmobAppID="ca-app-pub-1234567890123456~5234567890" ApplovinID="q8Zr3aXs0bQ2wPp7kLmN5vT1yU4iO9eRcDfGhJkLzXcVbNm"
    UnityadsAppID="3456789" FacebookInterstitialUnitId="123456789012345_678901234567890"
    FacebookRewardedUnitId="123456789012345_678901234567891" FacebookNativeId="123456789012345_678901234567892"
    FacebookBannerId="123456789012345_678901234567893"
    storeLink="https://play.google.com/store/apps/details?id=org.example.racer,https://play.google.com/store/apps/details?id=org.example.farm,https://play.google.com/store/apps/details?id=org.example.puzzle"
    imgLinks="https://cdn.example.org/promo/racer.png,https://cdn.example.org/promo/farm.png,https://cdn.example.org/promo/puzzle.png"
    IconStoreLinks="https://play.google.com/store/apps/details?id=org.example.racer,https://play.google.com/store/apps/details?id=org.example.farm,https://play.google.com/store/apps/details?id=org.example.puzzle"
    IconImgLinks="https://cdn.example.org/promo/racer_icon.png,https://cdn.example.org/promo/farm_icon.png,https://cdn.example.org/promo/puzzle_icon.png"
    apiLevel="30" BannerData="728,90,276,620"/>
)";
}

// About 6 KB: three full records.
const std::string& document() {
  static const std::string text = [] {
    std::string t = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<AdsConfig>\n";
    for (int n = 0; n < 3; ++n) t += recordText(n);
    return t + "</AdsConfig>\n";
  }();
  return text;
}

void RawPugixmlParse(benchmark::State& state) {
  const auto& text = document();
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * text.size()));
}
BENCHMARK(RawPugixmlParse);

// The same parse with the reader's options (values kept exactly as written), which pugixml
// runs a little slower than its defaults: the share of the reader's time that is parsing.
void RawPugixmlParseReaderOptions(benchmark::State& state) {
  const auto& text = document();
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size(), ct::AdsRecord::kParseOptions));
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * text.size()));
}
BENCHMARK(RawPugixmlParseReaderOptions);

// What the reader does with a document before it calls the receivers.
void ParseAndWalkRecords(benchmark::State& state) {
  const auto& text = document();
  for (auto _ : state) {
    pugi::xml_document doc;
    doc.load_buffer(text.data(), text.size(), ct::AdsRecord::kParseOptions);
    for (auto node : doc.document_element().children("IDs")) benchmark::DoNotOptimize(ct::AdsRecord::read(node));
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * text.size()));
}
BENCHMARK(ParseAndWalkRecords);

void WalkOnly(benchmark::State& state) {
  const auto& text = document();
  pugi::xml_document doc;
  doc.load_buffer(text.data(), text.size());
  for (auto _ : state)
    for (auto node : doc.document_element().children("IDs")) benchmark::DoNotOptimize(ct::AdsRecord::read(node));
}
BENCHMARK(WalkOnly);

// The floor under the walk: the three pugixml calls an attribute that reach every name and
// value (a step, the name, the value, the way the reader steps), with no name looked at.
void VisitEveryAttribute(benchmark::State& state) {
  const auto& text = document();
  pugi::xml_document doc;
  doc.load_buffer(text.data(), text.size(), ct::AdsRecord::kParseOptions);
  for (auto _ : state)
    for (auto node : doc.document_element().children("IDs")) {
      auto step = node.attributes_begin();
      const pugi::xml_attribute& attribute = *step;
      for (; *attribute.name(); ++step) benchmark::DoNotOptimize(attribute.value());
    }
}
BENCHMARK(VisitEveryAttribute);

// One entry repeated: a list as long as possible for its bytes.
std::string longList(const char* entry, int entries) {
  std::string out;
  for (int i = 0; i < entries; ++i) {
    if (i) out += ',';
    out += entry;
  }
  return out;
}

// 1.2 MB: four promotion lists of 120,000 links and an order of 100,000 entries.
const std::string& largeDocument() {
  static const std::string text = [] {
    constexpr int kEntries = 120'000;
    return "<AdsConfig><IDs MainMenu=\"" + longList("7", 100'000) +
           "\" OnSuccess=\"UNITYADS\" OnFailure=\"UNITYADS\" LoadingScene1=\"UNITYADS\" onReward=\"ADMOBREWARDEDVIDEO\" "
           "onNative=\"AdmobNative\" AdmobInterstitialAdUnitID=\"ca-app-pub-1234567890123456/1234567890\" storeLink=\"" +
           longList("s", kEntries) + "\" imgLinks=\"" + longList("i", kEntries) + "\" IconStoreLinks=\"" +
           longList("t", kEntries) + "\" IconImgLinks=\"" + longList("j", kEntries) + "\" apiLevel=\"30\"/></AdsConfig>";
  }();
  return text;
}

void RawPugixmlParseLargeDocument(benchmark::State& state) {
  const auto& text = largeDocument();
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size(), ct::AdsRecord::kParseOptions));
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * text.size()));
}
BENCHMARK(RawPugixmlParseLargeDocument)->Unit(benchmark::kMillisecond);

void WellFormedCheckLargeDocument(benchmark::State& state) {
  const auto& text = largeDocument();
  for (auto _ : state) benchmark::DoNotOptimize(ct::ads::notWellFormed(text));
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * text.size()));
}
BENCHMARK(WellFormedCheckLargeDocument)->Unit(benchmark::kMillisecond);

// What the reader does in the frame its response arrives: check, parse and apply the document
// to the mediator and both promotion components, its keys in one commit.
void ApplyLargeDocument(benchmark::State& state) {
  const auto& text = largeDocument();
  ct::test::TempDir dir;
  ct::Engine engine(ct::EngineOptions{dir.path()});
  ct::AdSimSettings settings;
  auto sim = std::make_shared<ct::AdSimulator>(engine.mainLoop(), settings, 1);
  engine.services().set<ct::AdSimulator>(sim);
  ct::AdsSequence::resetClassState();
  engine.CreateObject("AdsSequence").AddComponent<ct::AdsSequence>();
  engine.CreateObject("Promotion").AddComponent<ct::Promo_Image>();
  engine.CreateObject("Icons").AddComponent<ct::Icon_CrossPromo>();
  auto& reader = engine.CreateObject("Reader").AddComponent<ct::Reader>();
  engine.Step(0.1f);
  reader.Adids = std::make_unique<ct::AdIdSlots>();  // offline here: no request allocated them
  double worst = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ct::printable(text));  // the body's log line
    if (ct::ads::notWellFormed(text)) state.SkipWithError("refused");
    auto doc = std::make_shared<pugi::xml_document>();
    doc->load_buffer(text.data(), text.size(), ct::AdsRecord::kParseOptions);
    ct::Reader::xmlObj = std::move(doc);
    reader.getIDs();
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["worst_ms"] = worst;
  ct::Reader::xmlObj.reset();
  ct::AdsSequence::resetClassState();
  ct::Promo_Image::ins = nullptr;
  ct::Icon_CrossPromo::ins = nullptr;
}
BENCHMARK(ApplyLargeDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

void OneDurableWrite(benchmark::State& state) {
  ct::test::TempDir dir;
  ct::Engine engine(ct::EngineOptions{dir.path()});
  int value = 0;
  for (auto _ : state) engine.settings().SetString("ID_0", std::to_string(++value));
}
BENCHMARK(OneDurableWrite)->UseRealTime();

void IdentifierKeysOfOneRecord(benchmark::State& state) {
  ct::test::TempDir dir;
  ct::Engine engine(ct::EngineOptions{dir.path()});
  ct::AdIdSlots ids;
  int value = 0;
  for (auto _ : state) {
    for (int n = 0; n < 16; ++n) ids[static_cast<std::size_t>(n)] = "id-" + std::to_string(++value);
    ct::ads::saveIdentifiers(engine.settings(), ids);
  }
}
BENCHMARK(IdentifierKeysOfOneRecord)->UseRealTime();

// A request that walks its order to a loaded AdMob advert while another advert is on screen,
// so every iteration takes the same road.
void OneInterstitialRequest(benchmark::State& state) {
  ct::test::TempDir dir;
  ct::Engine engine(ct::EngineOptions{dir.path()});
  ct::AdSimSettings settings;
  for (auto& network : settings.table)
    for (auto& format : network) format = {1.0, 0.0, 1000.0};
  auto sim = std::make_shared<ct::AdSimulator>(engine.mainLoop(), settings, 1);
  engine.services().set<ct::AdSimulator>(sim);
  ct::AdsSequence::resetClassState();
  auto& ads = engine.CreateObject("AdsSequence").AddComponent<ct::AdsSequence>();
  engine.Step(0.1f);
  ads.InspectorInterstitialAdsInit({"CHARTBOOST", "VUNGLEINTERSTITIAL", "ADMOBINTERSTITIAL"}, 0);
  ct::AdIdSlots ids;
  ids[0] = "ca-app-pub-3940256099942544/1033173712";
  ids[1] = ids[4] = ids[5] = ids[7] = ids[8] = "";
  ads.AdsIdsInit(ids);
  for (int i = 0; i < 5; ++i) engine.Step(0.1f);
  ct::FullScreenAd other;
  sim->screen().show(other);
  for (auto _ : state) ads.ShowInterstitialAds(0);
  ct::AdsSequence::resetClassState();
}
BENCHMARK(OneInterstitialRequest);

void NothingAtAll(benchmark::State& state) {
  int x = 0;
  for (auto _ : state) benchmark::DoNotOptimize(++x);
}
BENCHMARK(NothingAtAll);

}  // namespace

BENCHMARK_MAIN();
