/*
 * Feeds configuration documents to Reader over real HTTP from a loopback server and checks what
 * reaches the game. SetUp adds a curl client, a fixed reachability answer and the two promotion
 * components to the AdsTest engine; read() then serves one body and steps frames until the reader
 * reports Done. The tests judge the outcome from the ads sequence, the promotion components, the
 * saved settings and the captured log, for malformed XML, overlong lists and control characters.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "game/ads/AdsTestSupport.h"
#include "game/ads/ConfigValues.h"
#include "game/ads/Reader.h"
#include "platform/http/CurlWebClient.h"
#include "platform/http/LoopbackHttpServer.h"
#include "platform/http/NetworkReachability.h"
#include "runtime/Database.h"

namespace ct::test {
namespace {

// Gives a constant answer, so the tests do not depend on the network state of the machine.
struct Reachable : ReachabilityProvider {
  NetworkReachability reachability() const override { return NetworkReachability::ReachableViaLocalAreaNetwork; }
};

// A reader fetching its document from a loopback server, with both promotion components.
class ReaderTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    engine->services().set<WebClient>(std::make_shared<CurlWebClient>(engine->mainLoop()));
    engine->services().set<ReachabilityProvider>(std::make_shared<Reachable>());
    Engine::Batch wiring(*engine);
    promo = &engine->CreateObject("Promotion").AddComponent<Promo_Image>();
    icons = &engine->CreateObject("Icons").AddComponent<Icon_CrossPromo>();
  }
  // Serves `body` as the configuration and runs frames until the reader is done with it.
  void read(const std::string& body) {
    server.route("/AdsXML/" + engine->application().identifier + ".xml", 200, body, "text/xml");
    auto& reader = engine->CreateObject("Reader").AddComponent<Reader>();
    reader.baseUrl = server.url("/");
    // The exchange runs in real time while frames are simulated, so each frame also sleeps 1 ms.
    // The 2000-frame cap ends a stuck read after at least 2 s instead of hanging.
    for (int i = 0; i < 2000 && reader.state() != Reader::State::Done; ++i) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A fatal failure here leaves read() only; the calling test still goes on to its own checks.
    ASSERT_EQ(reader.state(), Reader::State::Done);
  }
  // Recognises the defaults by their result: four interstitial entries in each scene, and this
  // exact rewarded order in scene 3. An absent order counts as no, and is tested before it is
  // dereferenced.
  bool defaultsRan() {
    for (const auto& scene : ads->scenesArray) {
      const auto& order = scene.interstialScene.interstitialAndVideoDetails;
      if (!order || order->size() != 4) return false;
    }
    return ads->scenesArray[3].rewardedScene.RewardedVideoDetails ==
           std::vector<int>{UNITYADSREWARDEDVIDEO, ADMOBREWARDEDVIDEO,
                            FACEBOOKREWARDED, VUNGLEREWARDED};
  }

  LoopbackHttpServer server;
  // Both pointers are owned by the engine, so they dangle after TearDown until SetUp assigns them
  // again.
  Promo_Image* promo = nullptr;
  Icon_CrossPromo* icons = nullptr;
};

TEST_F(ReaderTest, ABodyThatIsNotWellFormedIsRefusedWholeAndTheDefaultsRun) {
  struct Case {
    const char* what;
    std::string body;
  };
  // testAds="true" makes a wrongly applied record visible, because Test_Ads would then be true. It
  // stands before the error in the cases that use it, so applying attributes while still parsing
  // would be caught.
  const std::string attributes = R"(testAds="true" MainMenu="UNITYADS" OnSuccess="UNITYADS" )";
  const Case cases[] = {
      {"an attribute given twice", "<r><IDs " + attributes + R"(storeLink="s" imgLinks="" storeLink="t"/></r>)"},
      {"an undeclared entity", "<r><IDs " + attributes + R"(storeLink="&bogus;" imgLinks=""/></r>)"},
      {"< in an attribute value", "<r><IDs " + attributes + R"(storeLink="a<b" imgLinks=""/></r>)"},
      {"bytes that are not UTF-8", "<r><IDs " + attributes + "storeLink=\"caf\xe9\" imgLinks=\"\"/></r>"},
      {"a second root element", "<r><IDs " + attributes + R"(storeLink="s" imgLinks=""/></r><r/>)"},
      {"a declared entity", "<!DOCTYPE r [<!ENTITY e \"x\">]><r><IDs " + attributes + R"(storeLink="&e;" imgLinks=""/></r>)"},
      {"an element never closed", "<r><IDs " + attributes + R"(storeLink="s" imgLinks=""/>)"},
      {"an empty body", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework runs SetUp once per test, so each case renews the engine and the class state
    // by hand. The temporary folder stays the same, so a setting stored by one case could show up
    // in the next.
    TearDown();
    SetUp();
    LogCapture log;
    read(c.body);
    EXPECT_FALSE(ads->Test_Ads);
    EXPECT_FALSE(settings().HasKey("storeLink0"));
    EXPECT_FALSE(promo->store_Ids);
    EXPECT_TRUE(defaultsRan());
    const auto lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with("The advert configuration is not well-formed XML (");
    }));
  }
  // The same record, well-formed, is applied.
  TearDown();
  SetUp();
  read("<r><IDs " + attributes + R"(storeLink="s" imgLinks=""/></r>)");
  EXPECT_TRUE(ads->Test_Ads);
  EXPECT_EQ(settings().GetString("storeLink0"), "s");
  // The single name in MainMenu gives a list of one, which cannot be mistaken for the four entries
  // of the defaults.
  EXPECT_EQ(ads->scenesArray[0].interstialScene.interstitialAndVideoDetails, std::vector<int>{UNITYADS});
}

// SQLite hands back the pointer given at registration. Returning 0 lets the commit proceed; any
// other value would turn it into a rollback.
int countCommit(void* commits) {
  ++*static_cast<int*>(commits);
  return 0;
}

// Joins numbered entries with commas and no leading one: longList("s", 3) gives "s0,s1,s2". The
// number equals the position, so a kept entry shows where it came from.
std::string longList(const char* prefix, int entries) {
  std::string out;
  for (int i = 0; i < entries; ++i) out += (i ? "," : "") + std::string(prefix) + std::to_string(i);
  return out;
}

TEST_F(ReaderTest, ADocumentIsStoredInOneCommitAndItsListsAreBounded) {
  constexpr int kLong = 1000;
  const std::string body = "<r><IDs MainMenu=\"" + longList("UNITYADS", kLong) +
                           R"(" OnSuccess="UNITYADS" OnFailure="UNITYADS" LoadingScene1="UNITYADS" onReward=")" +
                           longList("R", kLong) + R"(" onNative="AdmobNative" AdmobInterstitialAdUnitID="unit" storeLink=")" +
                           longList("s", kLong) + "\" imgLinks=\"" + longList("i", kLong) + "\" IconStoreLinks=\"" +
                           longList("t", kLong) + "\" IconImgLinks=\"" + longList("j", kLong) + "\"/></r>";
  int commits = 0;
  sqlite3_commit_hook(engine->database().handle(), countCommit, &commits);
  LogCapture log;
  read(body);
  // The hook points at a local, while the database lives on until TearDown, so it is removed
  // before this function ends.
  sqlite3_commit_hook(engine->database().handle(), nullptr, nullptr);
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(settings().GetString("ID_0"), "unit");

  const std::size_t promoBound = ct::ads::kMaxPromoEntries, orderBound = ct::ads::kMaxOrderEntries;
  // Fatal, because the lines below dereference these lists.
  ASSERT_TRUE(promo->store_Ids && icons->store_Ids);
  EXPECT_EQ(promo->store_Ids->size(), promoBound);
  EXPECT_EQ(icons->img_Links->size(), promoBound);
  // Index promoBound - 1 is the last one stored and promoBound the first one missing, so the head
  // of the list is kept in its order.
  EXPECT_EQ(settings().GetString("storeLink" + std::to_string(promoBound - 1)), "s" + std::to_string(promoBound - 1));
  EXPECT_FALSE(settings().HasKey("storeLink" + std::to_string(promoBound)));
  EXPECT_FALSE(settings().HasKey("IconImgLink" + std::to_string(promoBound)));
  EXPECT_EQ(ads->scenesArray[0].interstialScene.interstitialAndVideoDetails->size(), orderBound);
  EXPECT_EQ(ads->scenesArray[3].rewardedScene.RewardedVideoDetails->size(), orderBound);
  for (const char* name : {"MainMenu", "onReward", "storeLink", "imgLinks", "IconStoreLinks", "IconImgLinks"}) {
    // storeLink has no plural ending, so it is named separately to get the promotion limit;
    // MainMenu and onReward fall through to the order limit.
    const std::string bound = std::to_string(std::string_view(name).ends_with("Links") || std::string_view(name) == "storeLink"
                                                 ? promoBound
                                                 : orderBound);
    EXPECT_TRUE(log.contains("\"" + std::string(name) + "\" lists " + std::to_string(kLong) + " entries; only the first " +
                             bound + " are used"))
        << name;
  }
}

// A server's text reaches the log escaped, so it cannot write a line of its own.
TEST_F(ReaderTest, ServerTextInTheLogHasNoControlBytes) {
  LogCapture log;
  // Character references are needed because a raw line break in an attribute value is normalised
  // to a space by XML. The literal is split before 2J, since the hex escape would otherwise take
  // in the digit 2.
  read("<r><IDs MainMenu=\"UNITYADS\" OnSuccess=\"UNITYADS\" OnFailure=\"UNITYADS\" LoadingScene1=\"UNITYADS\" "
       "onReward=\"R\" onNative=\"AdmobNative\" AdmobInterstitialAdUnitID=\"bad&#10;level_fail\" BannerData=\"1,2,3&#10;level_success&#13;,4\" AdmobBannerAdUnitID=\"u&#10;level_fail\"\n"
       " IconStoreLinks=\"a&#10;level_success&#9;\" IconImgLinks=\"\xc2\x9b" "2J\"/></r>");
  ads->ShowBannerAds(0);
  // Six frames of 0.125 s make 0.75 s, past the simulator's 0.25 s answer time, so the load
  // results are logged before the lines are read.
  settle();
  const auto lines = log.lines();
  EXPECT_TRUE(log.contains("3\\x0alevel_success\\x0d"));
  EXPECT_TRUE(log.contains("a\\x0alevel_success\\x09"));
  // These two bytes encode the control character U+009B. The byte loop below would let them pass,
  // so this check alone covers them.
  EXPECT_TRUE(log.contains("\\xc2\\x9b2J"));
  EXPECT_TRUE(log.contains("u\\x0alevel_fail"));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("HandleInterstitialFailedToLoad") && line.find("bad\\x0alevel_fail") != std::string::npos;
  }));
  for (const auto& line : lines) {
    const bool printable = std::none_of(line.begin(), line.end(), [](char c) {
      // Where char is signed, bytes from 0x80 up are negative and would wrongly count as below
      // 0x20 without the cast.
      const auto byte = static_cast<unsigned char>(c);
      return byte < 0x20 || byte == 0x7F;
    });
    EXPECT_TRUE(printable) << line;
  }
}

}  // namespace
}  // namespace ct::test
