/*
 * Runs the game headless against a local HTTP server that hands out the advert configuration and
 * its pictures, with the advert networks simulated. A test serves a document, passes a script to
 * play(), and then judges the exit code, the log and the saved settings. The data folder outlives
 * a run within one test, so a second play() starts with what the first one saved. The log is
 * replaced on each run.
 */
#include <gtest/gtest.h>

#include <map>

#include "e2e/Process.h"
#include "platform/http/LoopbackHttpServer.h"
#include "platform/http/RawSocketServer.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

// Names the configuration file on the server: serve() answers at /AdsXML/ followed by this and
// .xml.
const std::string kAppId = "org.couriertown.game";

// One "IDs" record: the attributes given, in order.
std::string record(const std::vector<std::pair<std::string, std::string>>& attributes) {
  // Values go in unescaped, so one holding a quote, an ampersand or a less-than sign would break
  // the document.
  std::string out = "  <IDs";
  for (const auto& [name, value] : attributes) out += " " + name + "=\"" + value + "\"";
  return out + "/>\n";
}

std::string document(const std::vector<std::string>& records) {
  std::string out = "<?xml version=\"1.0\"?>\n<Config>\n";
  for (const auto& r : records) out += r;
  return out + "</Config>\n";
}

class AdsRunTest : public ::testing::Test {
 protected:
  // The pictures are real files from the assets, served at the addresses that fullRecord() puts in
  // imgLinks and IconImgLinks.
  void SetUp() override {
    std::filesystem::create_directories(data);
    for (const char* name : {"racer", "farm", "racer_icon", "farm_icon"})
      server.route(std::string("/promo/") + name + ".png", 200,
                   slurp(std::filesystem::path(COURIER_ASSET_DIR) / "ads" / "promo" / (std::string(name) + ".png")),
                   "image/png");
  }

  // A full record of the demo's kind, its orders and attributes replaceable.
  std::vector<std::pair<std::string, std::string>> fullRecord(std::map<std::string, std::string> changes = {}) {
    std::vector<std::pair<std::string, std::string>> a = {
        {"testAds", "true"},
        {"MainMenu", "ADMOBINTERSTITIAL,FACEBOOKINTERSTITIAL,APPLOVININTERSTITIAL"},
        {"OnSuccess", "FACEBOOKINTERSTITIAL"},
        {"OnFailure", "ADMOBINTERSTITIAL"},
        {"LoadingScene1", "ADMOBINTERSTITIAL,INTERSTITIAL_CROSSPROMO"},
        {"onReward", "ADMOBREWARDEDVIDEO,FACEBOOKREWARDED"},
        {"onNative", "AdmobNative"},
        {"AdmobInterstitialAdUnitID", "ca-app-pub-3940256099942544/1033173712"},
        {"AdmobRewardedVideoAdUnitID", "ca-app-pub-3940256099942544/5224354917"},
        {"AdmobBannerAdUnitID", "ca-app-pub-3940256099942544/6300978111"},
        {"AdmobAppID", "ca-app-pub-3940256099942544~3347511713"},
        {"ApplovinID", "applovin-key"},
        {"UnityadsAppID", "1234567"},
        {"FacebookInterstitialUnitId", "111_222"},
        {"FacebookRewardedUnitId", "111_333"},
        {"FacebookNativeId", "111_444"},
        {"storeLink", "https://store.example/racer,https://store.example/farm"},
        {"imgLinks", server.url("/promo/racer.png") + "," + server.url("/promo/farm.png")},
        {"IconStoreLinks", "https://store.example/racer,https://store.example/farm"},
        {"IconImgLinks", server.url("/promo/racer_icon.png") + "," + server.url("/promo/farm_icon.png")},
        {"apiLevel", "31"},
        {"BannerData", "728,90,276,620"}};
    // Replaces attributes already in the list above. A name in changes that is not there is
    // ignored without a word, so a misspelt one leaves the record as it was.
    for (auto& [name, value] : a)
      if (auto it = changes.find(name); it != changes.end()) value = it->second;
    // A value of "-" removes the attribute altogether, which is not the same as leaving it empty.
    std::erase_if(a, [](const auto& p) { return p.second == "-"; });
    return a;
  }

  // A test may call this again between runs to change the answer the next run gets.
  void serve(const std::string& body, int status = 200) {
    server.route("/AdsXML/" + kAppId + ".xml", status, body, "text/xml");
  }

  // The extra arguments come last. A test that passes --ads-url again relies on the later one
  // taking effect.
  RunResult play(const std::string& script, std::vector<std::string> extra = {}) {
    writeText(scratch / "test.script", script);
    std::vector<std::string> args{"--headless", "--data-dir", data.string(), "--script",
                                  (scratch / "test.script").string(), "--log", (scratch / "log.txt").string(),
                                  "--ads-url", server.url("/"), "--ad-sim", (scratch / "sim.xml").string()};
    writeText(scratch / "sim.xml", simSettings);
    // Without this, lines from an earlier run in the same test could satisfy logged().
    std::filesystem::remove(scratch / "log.txt");
    args.insert(args.end(), extra.begin(), extra.end());
    auto run = runGame(args, scratch);
    log = slurp(scratch / "log.txt");
    return run;
  }
  // Every saved key, one a line, each line after a newline.
  std::string settingsOut() { return std::string("\n") + runGame({"settings", "--data-dir", data.string()}, scratch).out; }
  // Matches whole lines: "31" is not found in "131". The newline put in front lets the first line
  // of the log match as well.
  bool logged(const std::string& line) const { return ("\n" + log).find("\n" + line + "\n") != std::string::npos; }

  // Comes first because scratch and data are built from its path, and members are initialised in
  // the order they are declared.
  TempDir folder;
  const std::filesystem::path scratch = folder.path();
  const std::filesystem::path data = scratch / "data";
  LoopbackHttpServer server;
  std::string log;
  // Everything fills quickly; adverts run 2 s (rewarded 4 s), close after 1 s.
  std::string simSettings = R"(<adnetworks closeAfter="1">
    <network name="admob"><format name="interstitial" latency="0.2" length="2"/><format name="rewarded" latency="0.2" length="4"/><format name="banner" latency="0.1"/></network>
    <network name="facebook"><format name="interstitial" latency="0.2" length="2"/><format name="rewarded" latency="0.2" length="4"/></network>
    <network name="unity"><format name="interstitial" latency="0.2" length="2"/><format name="rewarded" latency="0.2" length="4"/></network>
    <network name="applovin"><format name="interstitial" latency="0.2" length="2"/></network>
  </adnetworks>)";
};

// The first screen opens once the configuration and its pictures are in.
const std::string kSettle = "await-network\nframes 2\nwait 0.5\n";

TEST_F(AdsRunTest, ADocumentIsAppliedToTheMediatorAndThePromotions) {
  // List entries are numbered from 0, so storeLink1 and IconImageName_1 are the second entries,
  // those of farm. The log lines True, 31 and 276 come from testAds, apiLevel and the third number
  // of BannerData.
  serve(document({record(fullRecord())}));
  auto run = play(kSettle + R"(expect-scene MainMenu
expect-setting ID_0 ca-app-pub-3940256099942544/1033173712
expect-setting ID_4 applovin-key
expect-setting ID_6 
expect-setting ID_9 111_444
expect-setting ID_15 ca-app-pub-3940256099942544~3347511713
expect-setting ID_19 
expect-setting storeLink1 https://store.example/farm
expect-setting ImageName_0 racer.png
expect-setting IconImageName_1 farm_icon.png
expect-log True
expect-log 276
expect-log 31
expect-ad admob banner
expect-active PromoImage
)",
                  {"--scene", "MainMenu"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The promotion pictures are also stored on disk, under the data folder.
  EXPECT_TRUE(std::filesystem::exists(data / "pictures" / "racer.png"));
  EXPECT_TRUE(std::filesystem::exists(data / "pictures" / "farm_icon.png"));
}

TEST_F(AdsRunTest, AnErrorStatusRunsTheDefaultsWithTheSavedIdentifiers) {
  serve(document({record(fullRecord())}));
  // This run is there to save the identifiers. The next one shares its data folder but gets a 500,
  // whose body holds none.
  ASSERT_EQ(play(kSettle).exitCode, 0);
  serve("oops", 500);
  auto run = play(kSettle + R"(expect-log Error
expect-log Start
scene MainMenu
wait 1
expect-ad admob banner
)");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(logged("Error"));
  EXPECT_TRUE(logged("HandleInterstitialLoaded event received")) << "the saved AdMob unit was used";
}

TEST_F(AdsRunTest, AnErrorOnAFirstRunLeavesEveryIdentifierEmpty) {
  serve("oops", 503);
  auto run = play(kSettle + R"(expect-log Error
scene MainMenu
wait 0.5
click Play
frames 5
expect-no-ad
expect-no-ad banner
)");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The newline in front ties the match to the start of a key.
  EXPECT_EQ(settingsOut().find("\nID_0"), std::string::npos) << "reading the saved identifiers writes none";
}

// However long the configuration takes (within Boot's wait), the script starts on the first
// screen, and with the configuration in when it came in time.
TEST_F(AdsRunTest, TheScriptStartsOnTheFirstScreenWhenTheConfigurationIsSlow) {
  // Without the picture links, the delay of the configuration is the one thing that varies.
  const std::string body = document({record(fullRecord({{"imgLinks", "-"}, {"IconImgLinks", "-"}}))});
  for (int answerAfterMs : {1200, 6000}) {
    SCOPED_TRACE(answerAfterMs);
    // A false result from either call ends the connection without an answer. The handler refers to
    // locals of this pass, which outlive the run because play() returns only when the game is
    // done.
    RawSocketServer slow([&](RawConnection& connection) {
      if (!connection.readRequestHead() || !connection.pause(std::chrono::milliseconds(answerAfterMs))) return;
      connection.send("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
    });
    // Of the two delays, 1200 ms is in time, so the identifier must be saved when the script
    // starts. With 6000 ms the script is just expected to start on the menu.
    const bool inTime = answerAfterMs < 3000;
    auto run = play(std::string("frames 10\nexpect-scene MainMenu\n") + (inTime ? "expect-setting ID_4 applovin-key\n" : ""),
                    {"--ads-url", slow.url("/")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
  }
}

TEST_F(AdsRunTest, OfflineTheRunAsksForNothingAndShowsNothing) {
  // A good document is on offer, so the missing log lines and settings below show that it was not
  // applied.
  serve(document({record(fullRecord())}));
  // The 16 second wait is longer than the 10.5 seconds the reward tests allow before asking for a
  // video, so a pre-loader at work would have had time to log.
  auto run = play(R"(frames 3
expect-log Internet Not Available...
scene MainMenu
wait 16
click Play
frames 5
expect-no-ad
expect-no-ad banner
)",
                  {"--offline"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(logged("Error"));
  EXPECT_FALSE(logged("True"));
  EXPECT_FALSE(logged("Admob Rewarded Test_Ads")) << "the pre-loader stays quiet offline";
  EXPECT_EQ(settingsOut().find("ID_0"), std::string::npos);
}

TEST_F(AdsRunTest, AMalformedDocumentIsRefusedAndTheDefaultsRun) {
  serve("<Config><IDs testAds=\"true\" MainMenu=\"UNITYADS\"></Config");
  auto run = play(kSettle + "expect-log Start\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(logged("True"));
  EXPECT_NE(log.find("\nThe advert configuration is not well-formed XML (line 1, column "), std::string::npos) << log;
  // Which network the default orders start with is not fixed, so any of these five names will do.
  EXPECT_TRUE(logged("FACEBOOKINTERSTITIAL") || logged("UNITYADS") || logged("ADMOBINTERSTITIAL") ||
              logged("APPLOVININTERSTITIAL") || logged("CHARTBOOST"))
      << "the default orders are drawn";
  EXPECT_EQ(settingsOut().find("ID_0"), std::string::npos) << "the defaults only read the saved identifiers";
}

TEST_F(AdsRunTest, ADocumentWithoutARecordAppliesNothingAndNoDefaults) {
  // Well-formed but empty, this is neither a failure nor a configuration: Start is logged, while
  // no error appears and no default order is run.
  serve("<Config/>");
  auto run = play(kSettle + "expect-log Start\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(logged("Error"));
  EXPECT_FALSE(logged("FACEBOOKINTERSTITIAL")) << "no default orders";
  EXPECT_EQ(log.find("not well-formed"), std::string::npos);
  EXPECT_EQ(settingsOut().find("ID_0"), std::string::npos);
}

// Each row: a changed record, what must and must not be written or logged.
TEST_F(AdsRunTest, EachGroupOfARecordIsGuardedByItself) {
  struct Row {
    std::map<std::string, std::string> changes;
    // Settings are matched from the start of a line, so "storeLink0" does not match the key
    // "IconStoreLink0", and a tab in the text reaches into the column after the key. Log lines
    // must match whole.
    std::vector<std::string> settingsPresent, settingsAbsent, linesLogged, linesNotLogged;
  };
  // A missing OnFailure costs the identifiers but not the links or numbers, and a missing link
  // list costs just its own keys. testAds is read without regard to case or outer spaces, and a
  // value that is neither true nor false logs neither. A bad apiLevel or a short BannerData leaves
  // the other one working.
  const Row rows[] = {
      {{{"OnFailure", "-"}}, {"storeLink0\ttext", "IconStoreLink0\ttext"}, {"ID_0"}, {"31", "276"}, {}},
      {{{"testAds", " TRUE "}}, {"ID_0"}, {}, {"True"}, {}},
      {{{"testAds", "maybe"}}, {"ID_0"}, {}, {}, {"True", "False"}},
      {{{"imgLinks", "-"}}, {"ID_0", "IconStoreLink0"}, {"storeLink0"}, {"31"}, {}},
      {{{"IconImgLinks", "-"}}, {"ID_0", "storeLink0"}, {"IconStoreLink0"}, {}, {}},
      {{{"apiLevel", "thirty"}}, {"ID_0"}, {}, {"276"}, {"thirty"}},
      {{{"BannerData", "728,90"}}, {"ID_0"}, {}, {"31"}, {}},
  };
  for (const auto& row : rows) {
    // Starts each row from an empty folder, as a key saved by the row before would upset the
    // checks for absent ones.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    serve(document({record(fullRecord(row.changes))}));
    auto run = play(kSettle);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string saved = settingsOut();
    // Enough to name the row, since each row changes exactly one attribute.
    const std::string where = row.changes.begin()->first + "=" + row.changes.begin()->second;
    for (const auto& key : row.settingsPresent) EXPECT_NE(saved.find("\n" + key), std::string::npos) << where << ": " << key;
    for (const auto& key : row.settingsAbsent) EXPECT_EQ(saved.find("\n" + key), std::string::npos) << where << ": " << key;
    for (const auto& line : row.linesLogged) EXPECT_TRUE(logged(line)) << where << ": " << line;
    for (const auto& line : row.linesNotLogged) EXPECT_FALSE(logged(line)) << where << ": " << line;
  }
}

TEST_F(AdsRunTest, InterstitialsRotateAcrossRequests) {
  serve(document({record(fullRecord())}));
  std::string script = kSettle;
  // The first three follow the record's MainMenu order. The one second wait in the script leaves
  // room for the simulated 0.2 second loading time, and each advert is closed before the next
  // request.
  for (const char* network : {"admob", "facebook", "applovin", "admob"}) {
    // applovin preloads only once: the fourth request wraps round to AdMob.
    script += "scene MainMenu\nwait 1\nclick Play\nframes 2\nexpect-ad " + std::string(network) +
              " interstitial\nad-close\n";
  }
  auto run = play(script);
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(AdsRunTest, ARewardedVideoWatchedToTheEndPays1000CoinsOnce) {
  serve(document({record(fullRecord())}));
  // The balance is read again 30 frames later to catch a second payment that comes late.
  auto run = play(kSettle + R"(expect-scene MainMenu
wait 10.5
click EarnCoins
frames 2
expect-ad admob rewarded
ad-finish
expect-no-ad
expect-text menu_coins 1000
frames 30
expect-text menu_coins 1000
)",
                  {"--scene", "MainMenu"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The coins must also be in the saved settings, not just on the label.
  EXPECT_NE(settingsOut().find("wallet:coins\t1000\n"), std::string::npos);
}

TEST_F(AdsRunTest, TwoRecordsStillPayOnce) {
  // Both records name rewarded networks, so a reward paid once per record would show 2000 instead
  // of 1000. The second one lacks its store links and so differs from the first.
  serve(document({record(fullRecord()), record(fullRecord({{"storeLink", "-"}}))}));
  auto run = play(kSettle + R"(wait 10.5
click EarnCoins
frames 2
expect-ad admob rewarded
ad-finish
expect-text menu_coins 1000
)",
                  {"--scene", "MainMenu"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(AdsRunTest, ASkippedUnityVideoPaysNothing) {
  // Unity is the sole network in the reward order, so the request has to go there. The script then
  // ends the video with ad-skip, where the paying tests use ad-finish.
  serve(document({record(fullRecord({{"onReward", "UNITYADSREWARDEDVIDEO"}}))}));
  auto run = play(kSettle + R"(wait 10.5
click EarnCoins
frames 2
expect-ad unity rewarded
ad-skip
expect-no-ad
expect-text menu_coins 0
)",
                  {"--scene", "MainMenu"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(AdsRunTest, BannersComeAndGoWithTheirScreens) {
  serve(document({record(fullRecord())}));
  // The banner is expected on the menu, gone on the level map, back on the loading screen once the
  // promotion is closed, and gone again in the level. The wait of 4 seconds shows that loading
  // really is held, as the scene changes within 3.5 seconds of the close.
  auto run = play(kSettle + R"(expect-scene MainMenu
wait 0.5
expect-ad admob banner
click Play
frames 2
ad-close
click SelectBtn
click Cofee
frames 2
expect-scene LevelSelection
expect-no-ad banner
click 1
frames 2
expect-scene Loading
wait 0.5
# The full-screen promotion holds the loading screen until it is closed.
expect-active InterstPromo
wait 4
expect-scene Loading
click InterstPromoClose
wait 0.5
expect-ad admob banner
wait 3
expect-scene MainScene
expect-no-ad banner
)",
                  {"--scene", "MainMenu"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(AdsRunTest, LosingFocusTwiceLeavesOneNotification) {
  // The focus comes back between the two losses, so a notification left over from the first would
  // make the list two lines long.
  auto run = play("focus-lost\nframes 2\nfocus-gained\nfocus-lost\nframes 2\n", {"--offline"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto listed = runGame({"notifications", "--data-dir", data.string()}, scratch).out;
  // The command prints one line for each notification, so counting newlines counts notifications.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 1) << listed;
  EXPECT_NE(listed.find("Open Our App"), std::string::npos) << listed;
  EXPECT_NE(listed.find("Opened from Notification"), std::string::npos) << listed;
}

TEST_F(AdsRunTest, AnIconOpensItsStoreLinkThroughTheUrlOpener) {
  serve(document({record(fullRecord())}));
  const auto opener = scratch / "opener.sh";
  // Stands in for a browser: it appends the address it is given to a file, one a line. It is run
  // as a program, so it needs the execute permission set below.
  writeText(opener, "#!/bin/sh\necho \"$1\" >> " + (scratch / "opened.txt").string() + "\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  auto run = play(kSettle + R"(expect-scene MainMenu
expect-active IconPromo/IconImage
click IconPromo/IconImage
frames 5
expect-setting IconImageclick_1 1
click PromoImage
frames 5
)",
                  {"--scene", "MainMenu", "--url-opener", opener.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string opened = slurp(scratch / "opened.txt");
  // The first pick steps off position 0 (the openers run side by side, in either order).
  EXPECT_NE(opened.find("https://store.example/farm\n"), std::string::npos) << opened;
  // Two clicks, one on the icon and one on the picture, must give two openings and no more.
  EXPECT_EQ(std::count(opened.begin(), opened.end(), '\n'), 2) << opened;
}

// The level's result windows: "Next" shows the success interstitial (placement 1) over the
// level map it opens, with the result already recorded; "Restart" on the fail window shows
// the failure one (placement 2) and the level opens again. Both windows carry an icon.
TEST_F(AdsRunTest, TheLevelsResultWindowsShowTheirInterstitials) {
  // The record gives OnSuccess to Facebook and OnFailure to AdMob, so the network on screen tells
  // which placement was used.
  serve(document({record(fullRecord())}));
  // The first advert belongs to the loading screen and must be closed before the level opens.
  // play-level wins the level; the second time nobody plays, and the 60 second wait lets it fail.
  auto run = play(kSettle + R"(set Mode text Cofee
scene LevelSelection
wait 1
click 1
frames 2
expect-ad admob interstitial
ad-close
wait 3.1
expect-scene MainScene
wait 4
click Answer
wait 1
click Start
play-level 120
expect-active LevelCompletionPanel
expect-active LevelCompletionPanel/IconPromo/IconImage
expect-no-ad
click Next
frames 2
expect-ad facebook interstitial
ad-close
expect-no-ad
expect-scene LevelSelection
expect-active 1/Star1
expect-active 2
set CurrentLevel int 1
scene MainScene
wait 4
click Answer
wait 1
click Start
wait 60
expect-active LevelFailWindow
expect-active LevelFailWindow/IconPromo/IconImage
click Restart
frames 2
expect-ad admob interstitial
ad-close
expect-no-ad
expect-scene MainScene
wait 4
expect-active StartPhone
)");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto progress = runGame({"progress", "--data-dir", data.string()}, scratch);
  // Winning level 1 has opened level 2 and not level 3, and the failed second try has taken
  // nothing back.
  EXPECT_NE(progress.out.find("levels=[1,1,0,"), std::string::npos) << progress.out;
  // Checks just that the first level's stars are not zero, without fixing how many were earned.
  EXPECT_EQ(progress.out.find("stars=[0,"), std::string::npos) << "the stars recorded:\n" << progress.out;
}

}  // namespace
}  // namespace ct::test
