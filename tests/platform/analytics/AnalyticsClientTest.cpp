/*
 * Drives an AnalyticsClient from its public calls and checks the two places where events end up:
 * the stored event file and a local collector. Tests build settings with quickSettings on a fresh
 * temporary folder and log events. They then wait with eventually, because sending and trimming
 * run in the background, apart from the logging calls. File checks read the records back through
 * readRecords, while upload checks compare the lines the Collector kept with a list from numbered.
 * Inner scopes matter: they end one client before the file is read or before the next client opens
 * the same folder.
 */
#include "platform/analytics/AnalyticsClient.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <set>
#include <thread>

#include "platform/analytics/Collector.h"
#include "platform/analytics/Eventually.h"
#include "support/TempDir.h"
#include "platform/analytics/StoredEvents.h"
#include "runtime/Log.h"

namespace ct {
namespace {

using namespace std::chrono_literals;
using testing::eventually;
using testing::readRecords;

// Short waits let several sends and retries happen within one test. Tests that pass no url look at
// the stored file instead of a collector.
AnalyticsSettings quickSettings(const std::filesystem::path& dataDir, std::string url = {}) {
  AnalyticsSettings settings;
  settings.dataDir = dataDir;
  settings.collectorUrl = std::move(url);
  settings.sendInterval = 10ms;
  // Retries start at 10ms and may not wait longer than 40ms, so a test that needs three failed
  // attempts stays fast.
  settings.firstRetryDelay = 10ms;
  settings.maxRetryDelay = 40ms;
  return settings;
}

// Turns raw collector lines into event names. A line that does not parse, or has no name, keeps
// its place as "<bad line>", so a comparison with the expected list fails at that position instead
// of throwing here.
std::vector<std::string> names(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) {
    auto json = testing::Json::parse(line);
    out.push_back(json && json->has("name") ? (*json)["name"].text() : "<bad line>");
  }
  return out;
}

// The range is half open: numbered("e", 0, 3) gives e0, e1 and e2, so adjoining calls such as 0 to
// 10 and 10 to 15 meet without a gap or a repeat.
std::vector<std::string> numbered(const std::string& prefix, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i < to; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

TEST(AnalyticsClient, StoresEachKindOfCallAsOneLine) {
  test::TempDir data;
  {
    AnalyticsClient client(quickSettings(data.path()));
    client.logEvent("game_start");
    client.logEvent("Scene_start", kParameterLevelName, "MainMenu");
    client.logEvent("daily_notification", "day_reward", std::int64_t{2});
    const AnalyticsParameter list[] = {{std::string(kParameterLevelName), std::string("Level0")}};
    client.logEvent("level_success", list);
    client.setCurrentScreen("main", std::nullopt);
    client.setCurrentScreen("game", "GameScreen");
  }
  // Read after the client's scope has closed, so no client is still working on the file.
  auto records = readRecords(AnalyticsClient::eventsPath(data.path()));
  ASSERT_EQ(records.size(), 6u);
  // Six records but four names: the two setCurrentScreen records hold "screen" instead of "name"
  // and add nothing to this list. They are checked by index below.
  EXPECT_EQ(testing::eventNames(records),
            (std::vector<std::string>{"game_start", "Scene_start", "daily_notification", "level_success"}));
  EXPECT_TRUE(records[0]["params"].object().empty());
  EXPECT_EQ(records[1]["params"]["level_name"].text(), "MainMenu");
  EXPECT_EQ(records[2]["params"]["day_reward"].integer(), 2);
  EXPECT_EQ(records[3]["params"].object().size(), 1u);
  EXPECT_EQ(records[3]["params"]["level_name"].text(), "Level0");
  EXPECT_EQ(records[4]["screen"].text(), "main");
  EXPECT_FALSE(records[4].has("screen_class"));
  EXPECT_EQ(records[5]["screen_class"].text(), "GameScreen");
  for (const auto& record : records) EXPECT_FALSE(record["time"].text().empty());
}

// Eight threads log 400 calls each through one client, 3200 records in all. Whole lines are proved
// by parsing them, and order by a sequence number that each thread counts up from 0.
TEST(AnalyticsClient, CallsFromManyThreadsEachLandWholeAndInCallOrder) {
  test::TempDir data;
  constexpr int kThreads = 8;
  constexpr int kEach = 400;
  {
    AnalyticsClient client(quickSettings(data.path()));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&client, t] {
        const std::string who = "thread" + std::to_string(t);
        for (int i = 0; i < kEach; ++i) {
          // Rotates through four forms of call, so integer, list, text and screen records from
          // different threads mix in the file. Each form must carry i somewhere for the order
          // check.
          switch (i % 4) {
            case 0: client.logEvent(who, "seq", std::int64_t{i}); break;
            case 1: {
              // The padding grows with i, up to 397 characters, so lines of very different lengths
              // compete for the file.
              const AnalyticsParameter list[] = {{"seq", std::int64_t{i}}, {"pad", std::string(i, 'x')}};
              client.logEvent(who, list);
              break;
            }
            case 2: client.logEvent(who, "seq", std::to_string(i)); break;
            // A screen record has no parameters, so the number travels in the screen name, as in
            // "thread3:7", and is split at the colon later.
            default: client.setCurrentScreen(who + ":" + std::to_string(i), "Screen"); break;
          }
        }
      });
    }
    // The check is started while the writers are running, so it must neither disturb their records
    // nor wait for them. The flag is atomic because the callback arrives on another thread.
    std::atomic<bool> checked{false};
    client.checkDependencies([&](DependencyStatus status) { checked = status == DependencyStatus::Available; });
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(eventually([&] { return checked.load(); }));
    EXPECT_TRUE(eventually([&] { return client.unsentEvents() == kThreads * kEach; }));
  }
  // Holds the next number expected from each thread; a new name starts at 0 through operator[]. A
  // gap, a repeat or a swap within one thread breaks the match, while any interleaving between
  // threads is accepted.
  std::map<std::string, int> next;
  auto records = readRecords(AnalyticsClient::eventsPath(data.path()));
  ASSERT_EQ(records.size(), static_cast<std::size_t>(kThreads * kEach));
  for (const auto& record : records) {
    std::string who;
    int seq;
    if (record.has("screen")) {
      auto text = record["screen"].text();
      who = text.substr(0, text.find(':'));
      seq = std::stoi(text.substr(text.find(':') + 1));
    } else {
      who = record["name"].text();
      // The number was logged as an integer in some calls and as text in others, and the stored
      // type is kept, so both alternatives have to be handled.
      const auto& value = record["params"]["seq"].value;
      seq = std::holds_alternative<std::string>(value) ? std::stoi(std::get<std::string>(value))
                                                       : static_cast<int>(std::get<std::int64_t>(value));
    }
    EXPECT_EQ(seq, next[who]) << who;
    next[who] = seq + 1;
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next["thread" + std::to_string(t)], kEach);
}

// A child process logs without end and reports each index through a pipe after logEvent has
// returned. The parent kills it with SIGKILL, which runs no destructor or flush, so what is in the
// file got there during the calls themselves.
TEST(AnalyticsClient, AKilledProcessKeepsEveryEventItReturnedFrom) {
  test::TempDir data;
  int acks[2];
  ASSERT_EQ(::pipe(acks), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(acks[0]);
    AnalyticsClient client(quickSettings(data.path()));
    // Has no normal end: the child leaves by the parent's kill or by a failed write to the pipe,
    // and so never runs on into the rest of the test body.
    for (std::int64_t i = 0;; ++i) {
      client.logEvent("tick", "i", i);
      if (::write(acks[1], &i, sizeof i) != sizeof i) ::_exit(1);
    }
  }
  ::close(acks[1]);
  // Starts at -1 so that last + 1 is the number of events reported so far. The loop ends once
  // index 300 has been read, though the child may already be further on.
  std::int64_t last = -1;
  while (last < 300) {
    std::int64_t value;
    // Blocks until the child reports. The parent has closed its own write end, so if the child
    // dies early the read returns 0 and the test fails instead of hanging.
    ASSERT_EQ(::read(acks[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
    last = value;
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(acks[0]);
  // Proves that the signal ended the child, not its own _exit(1) after a failed pipe write.
  ASSERT_TRUE(WIFSIGNALED(status));

  // The kill may land inside the write of an event the child had not returned from: that
  // last line may be cut short (the store ends and skips it at its next start); every event
  // before it is whole.
  auto lines = testing::readLines(AnalyticsClient::eventsPath(data.path()));
  // Indexes start at 0, so reading 300 means at least 301 lines. The check is made before
  // lines.back() is used and repeated after a cut line is removed, because that line must not be
  // one the child had reported.
  ASSERT_GE(lines.size(), static_cast<std::size_t>(last + 1));
  if (!testing::Json::parse(lines.back())) lines.pop_back();
  ASSERT_GE(lines.size(), static_cast<std::size_t>(last + 1));
  // Runs over all remaining lines, including those past the last report: these too must be whole
  // and in sequence.
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(lines.size()); ++i) {
    auto record = testing::Json::parse(lines[static_cast<std::size_t>(i)]);
    ASSERT_TRUE(record) << lines[static_cast<std::size_t>(i)];
    EXPECT_EQ((*record)["params"]["i"].integer(), i);
  }
}

// One way the data folder can look before the client starts, with the status expected for it.
// prepare is a plain function pointer, so the lambdas in the table cannot capture anything.
struct StatusCase {
  const char* label;
  void (*prepare)(const std::filesystem::path& dataDir);
  DependencyStatus expected;
  // Set where the result depends on file permissions, which do not stop root; such a case is
  // skipped for root.
  bool needsNonRoot;
};

class DependencyCheck : public ::testing::TestWithParam<StatusCase> {};

TEST_P(DependencyCheck, ReportsWhetherTheEventStoreCanBeWritten) {
  const auto& c = GetParam();
  if (c.needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  test::TempDir scratch;
  // A path below the scratch folder, not the folder itself, so that prepare can leave it missing
  // or put a file in its place.
  auto dataDir = scratch / "data";
  c.prepare(dataDir);
  // Declared outside the client's scope because the callback refers to it, so it outlives the
  // client. A second callback would make set_value throw.
  std::promise<std::pair<DependencyStatus, std::thread::id>> outcome;
  {
    AnalyticsClient client(quickSettings(dataDir));
    client.checkDependencies([&](DependencyStatus status) {
      outcome.set_value({status, std::this_thread::get_id()});
    });
    // May be taken after the callback has already run, since the promise keeps the value. The
    // bounded wait below turns a missing callback into a failure.
    auto future = outcome.get_future();
    ASSERT_EQ(future.wait_for(20s), std::future_status::ready);
    auto [status, thread] = future.get();
    EXPECT_EQ(dependencyStatusName(status), dependencyStatusName(c.expected));
    // Callers must expect the callback on a thread other than the one that asked.
    EXPECT_NE(thread, std::this_thread::get_id());
  }
  // Undoes the 0500 mode of the read-only case. This overload throws if the path is missing, so in
  // data_dir_not_made_yet it also relies on the client having made the folder.
  std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
}

// What stands in the way decides the status: a file where a folder is needed gives
// UnavailableMissing, a folder where the event file belongs gives UnavailableOther, and a folder
// without write permission gives UnavailablePermission.
INSTANTIATE_TEST_SUITE_P(
    Store, DependencyCheck,
    ::testing::Values(
        StatusCase{"writable", [](const auto& d) { std::filesystem::create_directories(d); },
                   DependencyStatus::Available, false},
        StatusCase{"data_dir_not_made_yet", [](const auto&) {}, DependencyStatus::Available, false},
        StatusCase{"data_dir_is_a_file", [](const auto& d) { std::ofstream(d) << "x"; },
                   DependencyStatus::UnavailableMissing, false},
        StatusCase{"analytics_is_a_file",
                   [](const auto& d) {
                     std::filesystem::create_directories(d);
                     std::ofstream(d / "analytics") << "x";
                   },
                   DependencyStatus::UnavailableMissing, false},
        StatusCase{"event_file_is_a_folder",
                   [](const auto& d) { std::filesystem::create_directories(d / "analytics" / "events.jsonl"); },
                   DependencyStatus::UnavailableOther, false},
        StatusCase{"read_only_folder",
                   [](const auto& d) {
                     // Made first with normal rights and then set to 0500, which allows reading
                     // and entering but not creating the analytics folder inside.
                     std::filesystem::create_directories(d);
                     ::chmod(d.c_str(), 0500);
                   },
                   DependencyStatus::UnavailablePermission, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AnalyticsClient, EventsAfterAFailedCheckAreStoredOnceTheStoreCanBeOpened) {
  test::TempDir data;
  // A file with the name of the store's folder keeps the store from opening until it is removed
  // below.
  std::ofstream(data / "analytics") << "in the way";
  AnalyticsClient client(quickSettings(data.path()));
  std::promise<DependencyStatus> checked;
  client.checkDependencies([&](DependencyStatus status) { checked.set_value(status); });
  EXPECT_EQ(checked.get_future().get(), DependencyStatus::UnavailableMissing);
  // Capture begins after the check has finished, so the single error line counted below comes from
  // the two failed events.
  LogCapture log;
  client.logEvent("lost");
  client.logEvent("lost too");
  EXPECT_EQ(log.lines(LogLevel::Error).size(), 1u) << "one line, not one per event";

  // With the obstacle gone, the same client must open the store on its next event, without a
  // restart. The two earlier events are not kept for later: the file holds level_fail alone.
  std::filesystem::remove(data / "analytics");
  client.logEvent("level_fail", kParameterLevelName, "Level3");
  EXPECT_EQ(testing::eventNames(readRecords(AnalyticsClient::eventsPath(data.path()))),
            std::vector<std::string>{"level_fail"});
}

TEST(AnalyticsClient, ACollectorThatIsDownAndComesBackGetsEveryEventOnce) {
  test::TempDir data;
  // Reserves a port number that refuses connections, so the url handed to the client stays valid
  // when a collector later takes over the same port.
  testing::ClosedPort port;
  const std::string url = "http://127.0.0.1:" + std::to_string(port.port()) + "/collect";
  auto settings = quickSettings(data.path(), url);
  settings.batchRecords = 4;
  LogCapture log;
  AnalyticsClient client(settings);
  for (auto& name : numbered("e", 0, 10)) client.logEvent(name);
  // Three warnings mean that at least three attempts have failed. All ten events must still be
  // waiting after them.
  ASSERT_TRUE(eventually([&] { return log.lines(LogLevel::Warning).size() >= 3; }));
  EXPECT_EQ(client.unsentEvents(), 10u);

  // Must come before the Collector is built, which binds the same port.
  port.release();
  testing::Collector collector(port.port(), 2);  // up again, but answers 503 twice first
  for (auto& name : numbered("e", 10, 15)) client.logEvent(name);
  ASSERT_TRUE(eventually([&] { return client.unsentEvents() == 0; }));
  EXPECT_EQ(names(collector.lines()), numbered("e", 0, 15));
  // Fifteen events in batches of at most four need at least four accepted requests, and the two
  // answered with 503 come on top.
  EXPECT_GE(collector.requests(), 2 + 4);
  for (const auto& type : collector.contentTypes()) EXPECT_EQ(type, "application/x-ndjson");
  // Refused connections and 503 answers must both be reported with this same opening.
  for (const auto& line : log.lines(LogLevel::Warning))
    EXPECT_EQ(line.rfind("Analytics upload failed: ", 0), 0u) << line;
}

// Three clients use one data folder in turn. The exact comparison at the end of all 28 names, in
// order, fails on a lost event as well as on one sent again after a restart.
TEST(AnalyticsClient, ARestartSendsWhatWasLeftAndNothingAcknowledgedTwice) {
  test::TempDir data;
  testing::Collector collector;
  auto settings = quickSettings(data.path(), collector.url());
  settings.compactSentBytes = 200;  // rewrite the file after almost every batch
  {
    AnalyticsClient client(settings);
    for (auto& name : numbered("first", 0, 20)) client.logEvent(name);
    ASSERT_TRUE(eventually([&] { return client.unsentEvents() == 0; }));
  }
  {
    // Stands in for a run without network: its five events stay in the file when this client is
    // destroyed, and the next client has to send them ahead of its own.
    auto offline = quickSettings(data.path(), "http://127.0.0.1:1/collect");
    offline.maxRetryDelay = 10ms;
    AnalyticsClient client(offline);
    for (auto& name : numbered("offline", 0, 5)) client.logEvent(name);
  }
  {
    AnalyticsClient client(settings);
    for (auto& name : numbered("second", 0, 3)) client.logEvent(name);
    ASSERT_TRUE(eventually([&] { return client.unsentEvents() == 0; }));
  }
  auto expected = numbered("first", 0, 20);
  for (auto& name : numbered("offline", 0, 5)) expected.push_back(name);
  for (auto& name : numbered("second", 0, 3)) expected.push_back(name);
  EXPECT_EQ(names(collector.lines()), expected);
}

TEST(AnalyticsClient, TheBacklogIsCappedOldestFirstAndSaysSo) {
  test::TempDir data;
  auto settings = quickSettings(data.path());
  settings.maxBacklogRecords = 10;
  // With an hour between passes, the sender's timer plays no part in the test; wakeSender starts
  // the trim.
  settings.sendInterval = 1h;  // passes only when woken
  LogCapture log;
  {
    AnalyticsClient client(settings);
    for (auto& name : numbered("e", 0, 25)) client.logEvent(name);
    client.wakeSender();
    ASSERT_TRUE(eventually([&] { return client.unsentEvents() == 10; }));
  }
  EXPECT_EQ(testing::eventNames(readRecords(AnalyticsClient::eventsPath(data.path()))), numbered("e", 15, 25));
  // The sender may trim in more than one pass, each with its own warning, so the counts are added
  // up: 25 events against a cap of 10 must give 15.
  std::size_t dropped = 0;
  for (const auto& line : log.lines(LogLevel::Warning)) {
    ASSERT_EQ(line.rfind("Analytics backlog full: dropped the ", 0), 0u) << line;
    // stoul stops at the first character that is not a digit, so it reads just the count that
    // follows the fixed opening.
    dropped += std::stoul(line.substr(std::string("Analytics backlog full: dropped the ").size()));
  }
  EXPECT_EQ(dropped, 15u);

  testing::Collector collector;
  AnalyticsClient client(quickSettings(data.path(), collector.url()));
  // Also waits for ten lines to arrive, so that a count of 0 alone cannot end the wait.
  ASSERT_TRUE(eventually([&] { return client.unsentEvents() == 0 && collector.lines().size() >= 10; }));
  EXPECT_EQ(names(collector.lines()), numbered("e", 15, 25));
}

// Each record holds at least 56 characters of name and padding, so forty of them are well over the
// 1000 byte cap and some must go.
TEST(AnalyticsClient, TheByteCapDropsWholeRecords) {
  test::TempDir data;
  auto settings = quickSettings(data.path());
  settings.maxBacklogBytes = 1000;
  settings.sendInterval = 1h;
  {
    AnalyticsClient client(settings);
    for (auto& name : numbered("event_with_a_longer_name_", 0, 40)) client.logEvent(name, "pad", std::string(30, 'p'));
    client.wakeSender();
    // The sender trims at each pass; one may have run while the events were still coming in.
    ASSERT_TRUE(eventually([&] {
      client.wakeSender();
      return std::filesystem::file_size(AnalyticsClient::eventsPath(data.path())) <= 1000u;
    }));
  }
  auto path = AnalyticsClient::eventsPath(data.path());
  EXPECT_LE(std::filesystem::file_size(path), 1000u);
  // Parsing shows that the cut fell between records. The names must be the newest ones: if 8 are
  // left, they have to be 32 to 39.
  auto kept = testing::eventNames(readRecords(path));
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept, numbered("event_with_a_longer_name_", 40 - static_cast<int>(kept.size()), 40));
}

// The parameter is the HTTP status the collector answers with.
class RefusedBatch : public ::testing::TestWithParam<int> {};

// The collector refuses the batch itself: sending it again can never succeed, and it must
// not hold back the events behind it.
TEST_P(RefusedBatch, IsDroppedWithALogLineAndLaterEventsStillArrive) {
  test::TempDir data;
  testing::Collector collector;
  collector.refuseBodiesWith("poison", GetParam());
  auto settings = quickSettings(data.path(), collector.url());
  // One event per batch, so that refusing "poison" cannot take "before" or "after" with it.
  settings.batchRecords = 1;
  LogCapture log;
  AnalyticsClient client(settings);
  client.logEvent("before");
  client.logEvent("poison");
  client.logEvent("after");
  ASSERT_TRUE(eventually([&] { return client.unsentEvents() == 0; }));
  EXPECT_EQ(names(collector.lines()), (std::vector<std::string>{"before", "after"}));
  // Comparing the whole list also shows that the refused batch was reported once and not tried
  // again with a second warning.
  EXPECT_EQ(log.lines(LogLevel::Warning),
            std::vector<std::string>{"Analytics: the collector refused a batch (HTTP status " +
                                     std::to_string(GetParam()) + "): dropped 1 event"});
}

// A 413 belongs here too: a batch of one record cannot be split any further, so it is dropped like
// the others.
INSTANTIATE_TEST_SUITE_P(Statuses, RefusedBatch, ::testing::Values(400, 413, 422));

TEST(AnalyticsClient, ABatchTooLargeForTheCollectorIsSentInSmallerOnes) {
  test::TempDir data;
  testing::Collector collector;
  collector.refuseMoreRecordsThan(2);
  auto settings = quickSettings(data.path(), collector.url());
  // Batches may hold up to eight events while the collector takes two, so larger ones come back
  // with 413 and have to be divided until they fit.
  settings.batchRecords = 8;
  LogCapture log;
  AnalyticsClient client(settings);
  for (auto& name : numbered("e", 0, 7)) client.logEvent(name);
  ASSERT_TRUE(eventually([&] { return client.unsentEvents() == 0; }));
  EXPECT_EQ(names(collector.lines()), numbered("e", 0, 7));
  // Splitting loses nothing and is not reported, unlike a dropped batch.
  EXPECT_TRUE(log.lines(LogLevel::Warning).empty());
}

TEST(AnalyticsClient, ACollectorThatRefusesEverySenderIsRetriedNotDropped) {
  // 401, 403 and 404 say the collector's address or key is wrong, not the batch: keep it.
  test::TempDir data;
  testing::Collector collector;
  // Records end in a line end, so this text is found in every batch and all of them get 403.
  collector.refuseBodiesWith("\n", 403);
  LogCapture log;
  AnalyticsClient client(quickSettings(data.path(), collector.url()));
  client.logEvent("kept");
  // Repeated requests for a single event show that it is being retried, and the count below that
  // it is still stored.
  ASSERT_TRUE(eventually([&] { return collector.requests() >= 3; }));
  EXPECT_EQ(client.unsentEvents(), 1u);
}

}  // namespace
}  // namespace ct
