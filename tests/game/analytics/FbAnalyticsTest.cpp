/*
 * Runs FbAnalytics against a real AnalyticsClient that writes events to a temporary folder, and
 * reads the stored records back to see what was sent. A test installs the client, starts the log
 * with one frame and waits for the availability check to end, which shows as a log line or a
 * stored "game_start". The fixture holds the engine, the client and the folder, while
 * FbAnalytics::f_base is static and has to be cleared between tests.
 */
#include "game/analytics/FbAnalytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/analytics/AnalyticsClient.h"
#include "platform/analytics/Eventually.h"
#include "support/TempDir.h"
#include "platform/analytics/StoredEvents.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"

namespace ct {
namespace {

using testing::eventually;
using testing::Json;

class FbAnalyticsTest : public ::testing::Test {
 protected:
  // The engine goes first, so the log component is destroyed while the fixture still holds the
  // client. f_base is static and would otherwise carry over into the next test.
  void TearDown() override {
    engine_.reset();
    client_.reset();
    FbAnalytics::f_base.reset();
  }

  std::filesystem::path dataDir() const { return folder_ / "data"; }
  // Reads the file afresh on each call, which is what lets eventually() poll it for progress.
  std::vector<Json> records() const { return testing::readRecords(AnalyticsClient::eventsPath(dataDir())); }

  // Call it before startLog(): a log that starts without a client reports UnavailableMissing.
  void installClient() {
    AnalyticsSettings settings;
    settings.dataDir = dataDir();
    client_ = std::make_shared<AnalyticsClient>(settings);
    engine_->services().set<AnalyticsService>(client_);
  }

  // An object carrying the log, created and then started by one frame.
  FbAnalytics& startLog() {
    auto& log = engine_->CreateObject("Firebase").AddComponent<FbAnalytics>();
    // No frame has run yet, so this is the value held before the check.
    EXPECT_EQ(log.dependencyStatus.load(), DependencyStatus::UnavailableOther);
    engine_->Step(1.0f / 60.0f);
    return log;
  }

  // Started, with the check finished and "game_start" stored.
  FbAnalytics& startedLog() {
    installClient();
    auto& log = startLog();
    // Waiting here fixes "game_start" as record 0, so a test finds its own event at index 1.
    EXPECT_TRUE(eventually([&] { return testing::eventNames(records()) == std::vector<std::string>{"game_start"}; }));
    return log;
  }

  // Declared first because engine_ is initialised from it; members are destroyed in reverse order,
  // so the folder also outlives the engine and the client.
  test::TempDir folder_;
  std::unique_ptr<Engine> engine_ = std::make_unique<Engine>(EngineOptions{folder_ / "engine"});
  std::shared_ptr<AnalyticsClient> client_;
};

TEST_F(FbAnalyticsTest, AnAvailableServiceIsLoggedAndGetsGameStart) {
  installClient();
  LogCapture log;
  auto& analytics = startLog();
  EXPECT_EQ(FbAnalytics::f_base.get(), &analytics);
  ASSERT_TRUE(eventually([&] { return !records().empty(); }));

  // Nothing waits again after the event is found, so the line and the status must both be in place
  // before "game_start" is stored.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"All Firebase dependencies: Available"});
  EXPECT_EQ(log.lines(LogLevel::Info).size(), 1u);
  EXPECT_EQ(analytics.dependencyStatus.load(), DependencyStatus::Available);
  auto stored = records();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["name"].text(), "game_start");
  EXPECT_TRUE(stored[0]["params"].object().empty());
}

TEST_F(FbAnalyticsTest, AnUnwritableEventStoreGivesOneErrorLineAndNoGameStartButLaterEventsStillGo) {
  std::filesystem::create_directories(dataDir());
  // A regular file under the folder's name blocks the store whatever rights the account has. The
  // temporary stream closes at the end of the statement, before the client is created.
  std::ofstream(dataDir() / "analytics") << "a file where the event folder belongs";
  installClient();
  LogCapture log;
  auto& analytics = startLog();
  // Waits for a log line, since no event will arrive in this case.
  ASSERT_TRUE(eventually([&] { return !log.lines().empty(); }));
  EXPECT_EQ(log.lines(LogLevel::Error),
            std::vector<std::string>{"Could not resolve all Firebase dependencies: UnavailableMissing"});
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(analytics.dependencyStatus.load(), DependencyStatus::UnavailableMissing);

  // With the obstacle gone the store can be written again, which shows that a failed check does
  // not switch off later events.
  std::filesystem::remove(dataDir() / "analytics");
  FbAnalytics::f_base->LogLevelSuccess("Level" + std::to_string(0), 1234);
  FbAnalytics::f_base->LogLevelFail("Level0", 5);
  // Read without waiting, so both events must be on disk when the calls return. The exact list
  // also shows that "game_start" is not sent late.
  auto stored = records();
  ASSERT_EQ(testing::eventNames(stored), (std::vector<std::string>{"level_success", "level_fail"}));
  for (const auto& record : stored) {
    ASSERT_EQ(record["params"].object().size(), 1u);
    EXPECT_EQ(record["params"]["level_name"].text(), "Level0");
  }
}

TEST_F(FbAnalyticsTest, WithoutAClientItSaysSoAndEventsGoNowhere) {
  LogCapture log;
  auto& analytics = startLog();
  // No wait is needed here: without a client the error is logged within the one frame that
  // startLog() runs.
  EXPECT_EQ(log.lines(LogLevel::Error),
            std::vector<std::string>{"Could not resolve all Firebase dependencies: UnavailableMissing"});
  analytics.LogLevelSuccess("Level0", 1);
  analytics.SetScreenName(FbAnalytics::SCREEN_GAME);
  EXPECT_FALSE(std::filesystem::exists(AnalyticsClient::eventsPath(dataDir())));
}

// One row of the event table: the call to make and the record it must leave. params is the
// complete expected parameter object as JSON text, and label becomes part of the test's name, so
// it must be unique and alphanumeric.
struct EventCase {
  const char* label;
  std::function<void(FbAnalytics&)> call;
  std::string name;
  std::string params;
};

// Adds the parameter interface alone, because FbAnalyticsTest already derives from Test and
// TestWithParam would bring in a second copy of that base.
class FbAnalyticsEvents : public FbAnalyticsTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(FbAnalyticsEvents, EachOperationSendsItsEventWithItsOneParameter) {
  const auto& c = GetParam();
  auto& analytics = startedLog();
  c.call(analytics);
  auto stored = records();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1]["name"].text(), c.name);
  auto expected = Json::parse(c.params);
  // Stops at a table entry that is not valid JSON, before it is dereferenced below.
  ASSERT_TRUE(expected);
  // Equal sizes together with the presence of each expected key mean that no extra parameter was
  // sent.
  EXPECT_EQ(stored[1]["params"].object().size(), expected->object().size());
  for (const auto& [key, value] : expected->object()) {
    ASSERT_TRUE(stored[1]["params"].has(key)) << key;
    EXPECT_EQ(stored[1]["params"][key].value, value.value) << key;
  }
}

// Some calls take an argument that must not be stored: LogLevelSuccess("Level0", 950) expects
// level_name alone, so a stored 950 would fail the size check. The LogGameStart row yields a
// second "game_start" after the one from start-up.
INSTANTIATE_TEST_SUITE_P(
    Table, FbAnalyticsEvents,
    ::testing::Values(
        EventCase{"LogGameStart", [](FbAnalytics& a) { a.LogGameStart(); }, "game_start", "{}"},
        EventCase{"LogSceneStart", [](FbAnalytics& a) { a.LogSceneStart("MainMenu"); }, "Scene_start",
                  R"({"level_name":"MainMenu"})"},
        EventCase{"LogLevelWrongAnswer", [](FbAnalytics& a) { a.LogLevelWrongAnswer("Level4"); },
                  "level_wrong_answer", R"({"level_name":"Level4"})"},
        EventCase{"LogAdRewardPrompt", [](FbAnalytics& a) { a.LogAdRewardPrompt("ca-app-pub-1/2"); },
                  "ad_reward_prompt", R"({"ad_unit_id":"ca-app-pub-1/2"})"},
        EventCase{"notification", [](FbAnalytics& a) { a.notification(3); }, "daily_notification",
                  R"({"day_reward":3})"},
        EventCase{"LogNotificationClick", [](FbAnalytics& a) { a.LogNotificationClick(5); }, "notification_click",
                  R"({"day_reward":5})"},
        EventCase{"LogRewardedAdImpression", [](FbAnalytics& a) { a.LogRewardedAdImpression("onReward"); },
                  "RewardedAd_impression", R"({"Placeholder_name":"onReward"})"},
        EventCase{"LoginterstAdImpression", [](FbAnalytics& a) { a.LoginterstAdImpression("OnSuccess"); },
                  "InterstitialAd", R"({"Placeholder_name":"OnSuccess"})"},
        EventCase{"LogLevelSuccess", [](FbAnalytics& a) { a.LogLevelSuccess("Level0", 950); }, "level_success",
                  R"({"level_name":"Level0"})"},
        EventCase{"LogLevelFail", [](FbAnalytics& a) { a.LogLevelFail("Level2", 10); }, "level_fail",
                  R"({"level_name":"Level2"})"},
        EventCase{"LogGameComplete", [](FbAnalytics& a) { a.LogGameComplete(7); }, "game_complete",
                  R"({"number_of_correct_answers":7})"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FbAnalyticsTest, SetScreenNameSetsTheScreenWithoutAClass) {
  auto& analytics = startedLog();
  analytics.SetScreenName(FbAnalytics::SCREEN_MAIN);
  auto stored = records();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1]["screen"].text(), "main");
  EXPECT_FALSE(stored[1].has("screen_class"));
  // A screen change is a record of its own kind, told from an event by having no name.
  EXPECT_FALSE(stored[1].has("name"));
}

TEST_F(FbAnalyticsTest, NextLoadsTheSceneAtBuildPositionOne) {
  for (const char* scene : {"First", "Second", "Third"}) engine_->scenes().Register(scene, [](Engine&) {});
  // Starts at position 2, so arriving at "Second" proves that next() goes to the fixed position 1
  // and not to the scene after the active one.
  ASSERT_TRUE(engine_->scenes().LoadScene("Third"));
  engine_->Step(1.0f / 60.0f);
  installClient();
  auto& analytics = startLog();
  // Keeps the object through the scene change; the last check needs the same instance to be alive.
  engine_->DontDestroyOnLoad(analytics.gameObject());
  analytics.next();
  engine_->Step(1.0f / 60.0f);
  EXPECT_EQ(engine_->scenes().activeSceneName(), "Second");
  EXPECT_EQ(FbAnalytics::f_base.get(), &analytics);
}

TEST_F(FbAnalyticsTest, ALogDestroyedBeforeItsCheckEndsLeavesNothingDangling) {
  installClient();
  // The check may end before or after its object is destroyed, so twenty rounds give both orders a
  // chance to occur.
  for (int i = 0; i < 20; ++i) {
    auto& analytics = startLog();
    engine_->Destroy(analytics.gameObject());
    engine_->Step(1.0f / 60.0f);
  }
  EXPECT_FALSE(FbAnalytics::f_base);
  // Both owners are released before the file is read, and nothing polls afterwards. All twenty
  // events must therefore be stored by then, including those of logs already destroyed.
  client_.reset();
  engine_.reset();
  EXPECT_EQ(testing::eventNames(records()), std::vector<std::string>(20, "game_start"));
}

}  // namespace
}  // namespace ct
