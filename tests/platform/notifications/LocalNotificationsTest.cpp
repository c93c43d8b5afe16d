/*
 * Checks how LocalNotifications keeps scheduled notifications in a file and how printNotifications
 * lists them. A test writes through one instance and reads through a fresh one on the same folder,
 * so what it sees has been through the file. Time comes from a clock the test moves by hand, which
 * makes fire times exact. The later tests feed in damaged files, full schedules and texts with
 * control characters, and compare the entries kept with the number of log lines.
 */
#include "platform/notifications/LocalNotifications.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/TempDir.h"
#include "runtime/Log.h"

namespace ct {
namespace {

using std::chrono::hours;
using std::chrono::seconds;
using TimePoint = std::chrono::system_clock::time_point;

const TimePoint kNow{seconds(1'700'000'000)};  // 2023-11-14T22:13:20Z

// Captures the pointer rather than the time, so moving the test's clock also affects instances
// that already exist.
LocalNotifications::Clock fixedClock(TimePoint* now) {
  return [now] { return *now; };
}

NotificationRequest request(std::string id, std::string title, seconds delay) {
  return {std::move(id), std::move(title), "Your daily reward is waiting", delay, "icon_small", "icon_large",
          "day=2"};
}

class LocalNotificationsTest : public ::testing::Test {
 protected:
  test::TempDir folder_;
  TimePoint now_ = kNow;
  // Each call builds a new instance on the same folder and clock, with nothing carried over in
  // memory from earlier ones.
  LocalNotifications make() { return LocalNotifications(folder_.path(), fixedClock(&now_)); }
};

TEST_F(LocalNotificationsTest, KeepsTheAbsoluteFireTimeAndEveryField) {
  auto notifications = make();
  ASSERT_TRUE(notifications.schedule(request("daily", "Courier Town", hours(2))));
  // The delay counts from the moment of scheduling. "daily" is due at kNow + 2 h; "weekly", added
  // an hour later with 30 s, is due at kNow + 1 h 30 s and so comes first in the pending list.
  now_ += hours(1);
  ASSERT_TRUE(notifications.schedule(request("weekly", "Come back", seconds(30))));

  auto pending = make().pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0], (PendingNotification{"weekly", "Come back", "Your daily reward is waiting",
                                             kNow + hours(1) + seconds(30), "icon_small", "icon_large", "day=2"}));
  EXPECT_EQ(pending[1].id, "daily");
  EXPECT_EQ(pending[1].fireTime, kNow + hours(2));
}

TEST_F(LocalNotificationsTest, SchedulingTheSameIdAgainReplacesIt) {
  auto notifications = make();
  ASSERT_TRUE(notifications.schedule(request("daily", "First", hours(2))));
  ASSERT_TRUE(notifications.schedule(request("other", "Other", hours(5))));
  now_ += hours(1);
  // The new delay counts from the moved clock: 1 h + 2 h puts "daily" at kNow + 3 h, still ahead
  // of "other" at 5 h. Title and time are both replaced and the count stays at two.
  ASSERT_TRUE(notifications.schedule(request("daily", "Second", hours(2))));

  auto pending = make().pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].id, "daily");
  EXPECT_EQ(pending[0].title, "Second");
  EXPECT_EQ(pending[0].fireTime, kNow + hours(3));
  EXPECT_EQ(pending[1].id, "other");
}

TEST_F(LocalNotificationsTest, CancelAllEmptiesTheKeptSchedule) {
  auto notifications = make();
  ASSERT_TRUE(notifications.schedule(request("a", "A", hours(1))));
  ASSERT_TRUE(notifications.schedule(request("b", "B", hours(2))));
  ASSERT_TRUE(notifications.cancelAll());
  EXPECT_TRUE(make().pending().empty());
  // The same instance stays usable after cancelling, and the old entries do not return with the
  // next write: only "c" is found.
  ASSERT_TRUE(notifications.schedule(request("c", "C", hours(1))));
  EXPECT_EQ(make().pending().size(), 1u);
}

TEST_F(LocalNotificationsTest, TextsWithSeparatorsSurviveTheFileAndTheListing) {
  auto notifications = make();
  // Tab and line break separate fields and entries in the file, and the backslash starts an
  // escape, so each must be escaped on writing. The backslash followed by "t" in the text must
  // come back as two characters, not as a tab.
  NotificationRequest tricky{"id\twith\ttabs", "line one\nline two", "back\\slash \\t not a tab", hours(2),
                             "", "", "{\"day\":\r3}"};
  ASSERT_TRUE(notifications.schedule(tricky));
  auto pending = make().pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, tricky.id);
  EXPECT_EQ(pending[0].title, tricky.title);
  EXPECT_EQ(pending[0].text, tricky.text);
  EXPECT_EQ(pending[0].customData, tricky.customData);

  std::ostringstream listing;
  printNotifications(folder_.path(), listing);
  // The listing has its own form: control bytes appear as \x and two hex digits, and a backslash
  // is doubled. The three tabs in a row enclose the two empty icon fields, which keep their
  // columns.
  EXPECT_EQ(listing.str(),
            "2023-11-15T00:13:20Z\tid\\x09with\\x09tabs\tline one\\x0aline two\tback\\\\slash \\\\t not a tab"
            "\t\t\t{\"day\":\\x0d3}\n");
}

TEST_F(LocalNotificationsTest, ListingIsOneLinePerNotificationSoonestFirst) {
  auto notifications = make();
  ASSERT_TRUE(notifications.schedule(request("later", "Later", hours(2))));
  // Added second but due at once, so it has to be listed first.
  ASSERT_TRUE(notifications.schedule(request("sooner", "Sooner", seconds(0))));
  std::ostringstream listing;
  printNotifications(folder_.path(), listing);
  EXPECT_EQ(listing.str(),
            "2023-11-14T22:13:20Z\tsooner\tSooner\tYour daily reward is waiting\ticon_small\ticon_large\tday=2\n"
            "2023-11-15T00:13:20Z\tlater\tLater\tYour daily reward is waiting\ticon_small\ticon_large\tday=2\n");

  std::ostringstream empty;
  test::TempDir nothing;
  // A folder without a schedule lists as nothing at all.
  printNotifications(nothing.path(), empty);
  EXPECT_EQ(empty.str(), "");
}

// A refusal returns false and logs one warning. The three are the empty id, the title one byte
// over the limit, and the new id when the schedule is full.
TEST_F(LocalNotificationsTest, RefusesWhatItCannotKeep) {
  auto notifications = make();
  LogCapture log;
  EXPECT_FALSE(notifications.schedule(request("", "No id", hours(1))));
  auto tooLong = request("long", std::string(LocalNotifications::kMaxFieldBytes + 1, 'x'), hours(1));
  EXPECT_FALSE(notifications.schedule(tooLong));
  for (std::size_t i = 0; i < LocalNotifications::kMaxPending; ++i)
    ASSERT_TRUE(notifications.schedule(request(std::string("n") + std::to_string(i), "T", hours(1))));
  EXPECT_FALSE(notifications.schedule(request("one-too-many", "T", hours(1))));
  // The limit counts entries, so an existing id can still be rescheduled when the list is full.
  EXPECT_TRUE(notifications.schedule(request("n0", "Replacing is still allowed", hours(1))));
  EXPECT_EQ(make().pending().size(), LocalNotifications::kMaxPending);
  EXPECT_EQ(log.lines(LogLevel::Warning).size(), 3u);
}

// A delay of -50 s is raised to zero; the fire time is kNow and not a moment in the past.
TEST_F(LocalNotificationsTest, NegativeDelayMeansNow) {
  auto notifications = make();
  ASSERT_TRUE(notifications.schedule(request("past", "P", seconds(-50))));
  EXPECT_EQ(make().pending().at(0).fireTime, kNow);
}

TEST_F(LocalNotificationsTest, DamagedLinesAreSkippedAndTheRestKept) {
  {
    // The inner block closes the file, so its lines are on disk before they are read back.
    std::ofstream file(LocalNotifications::schedulePath(folder_.path()));
    file << "courier-notifications 1\n"
         << "1700000000\tgood\tTitle\tText\ts\tl\td\n"
         << "notanumber\tbad\tTitle\tText\ts\tl\td\n"
         << "1700000000\ttoo\tfew\n"
         << "1700000000\tbad\\escape\tTitle\tText\ts\tl\td\n"
         // Seconds the clock cannot hold: read as they stand they would overflow.
         << "99999999999999999\tfar\tTitle\tText\ts\tl\td\n"
         << "-99999999999999999\tpast\tTitle\tText\ts\tl\td\n";
  }
  LogCapture log;
  auto pending = make().pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, "good");
  // One warning for each bad line: a time that is no number, too few fields, an unknown escape,
  // and two times out of range, one in each direction.
  EXPECT_EQ(log.lines(LogLevel::Warning).size(), 5u);
}

TEST_F(LocalNotificationsTest, AFileOfAnotherFormatIsIgnored) {
  {
    std::ofstream file(LocalNotifications::schedulePath(folder_.path()));
    // The second line would be a valid entry on its own, yet it is not read: without the expected
    // first line the whole file is ignored, with a single warning.
    file << "something else\n1700000000\tx\tT\tT\ts\tl\td\n";
  }
  LogCapture log;
  EXPECT_TRUE(make().pending().empty());
  EXPECT_EQ(log.lines(LogLevel::Warning), std::vector<std::string>{"Notification schedule ignored: unknown format"});
}

TEST_F(LocalNotificationsTest, UnwritableDataFolderIsReportedNotThrown) {
  // A regular file stands where the data folder should be, so no schedule can be created below it.
  // The caller gets false and one error in the log.
  auto blocker = folder_ / "not-a-folder";
  std::ofstream(blocker) << "x";
  LocalNotifications notifications(blocker, fixedClock(&now_));
  LogCapture log;
  EXPECT_FALSE(notifications.schedule(request("a", "A", hours(1))));
  EXPECT_EQ(log.lines(LogLevel::Error).size(), 1u);
}

// The label becomes part of the test name, where GoogleTest allows only letters, digits and
// underscores. The title is a std::string because one case contains a NUL byte.
struct ListedTitle {
  const char* label;
  std::string title;
  std::string listed;
};

class ListingEscapes : public LocalNotificationsTest, public ::testing::WithParamInterface<ListedTitle> {};

// Titles can come from outside (a promotion); the listing goes to a terminal, which must
// never receive a control character from them.
TEST_P(ListingEscapes, EveryControlByteIsListedAsItsHexCode) {
  // A delay of zero gives the fixed time kNow, so the whole output line can be compared.
  ASSERT_TRUE(make().schedule(request("id", GetParam().title, seconds(0))));
  std::ostringstream listing;
  printNotifications(folder_.path(), listing);
  EXPECT_EQ(listing.str(), "2023-11-14T22:13:20Z\tid\t" + GetParam().listed +
                               "\tYour daily reward is waiting\ticon_small\ticon_large\tday=2\n");
}

// The NUL case passes its length, 10, since a plain literal would end at the NUL. In the utf8_csi
// title the literal is split because a hex escape takes as many hex digits as follow, and would
// swallow the "31". The last case makes sure ordinary multi-byte characters are not escaped along
// with the controls.
INSTANTIATE_TEST_SUITE_P(
    Titles, ListingEscapes,
    ::testing::Values(ListedTitle{"escape_and_bell", "\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
                      ListedTitle{"backspace", "abc\b\b\bxyz", "abc\\x08\\x08\\x08xyz"},
                      ListedTitle{"nul_and_delete", std::string("nul\0one\x01\x1f\x7f", 10), "nul\\x00one\\x01\\x1f\\x7f"},
                      // C1 controls written as UTF-8 (the CSI U+009B) act like ESC [ on many terminals.
                      ListedTitle{"utf8_csi", "\xc2\x9b" "31m", "\\xc2\\x9b31m"},
                      ListedTitle{"printable_utf8", "Caf\xc3\xa9 \xe2\x82\xac 5 ~", "Caf\xc3\xa9 \xe2\x82\xac 5 ~"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace ct
