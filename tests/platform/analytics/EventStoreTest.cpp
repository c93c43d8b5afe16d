/*
 * Tests EventStore directly, without a sender, on files in a temporary folder. Records go in
 * through append or are written raw to imitate damage, come out through nextBatch, and count as
 * sent after acknowledge. A second store on the same folder plays the part of a restart, showing
 * what the files alone preserve. The tests also cover trimming, which replaces the event file, and
 * a write that fails halfway.
 */
#include "platform/analytics/EventStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/TempDir.h"
#include "runtime/Log.h"

namespace ct {
namespace {

// The three records are 17, 18 and 17 bytes long with their line ends; the limits and offsets
// below are built from these sizes.
const std::string kFirst = "{\"name\":\"first\"}\n";
const std::string kSecond = "{\"name\":\"second\"}\n";
const std::string kThird = "{\"name\":\"third\"}\n";

class EventStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path folder() const { return scratch_ / "analytics"; }

  // Replaces the whole content and makes the parent folder if needed, so a test can prepare a file
  // before a store opens it.
  void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Tells whether a path still leads to the same file: a replacement has another inode, an append
  // does not change it.
  unsigned long long inodeOf(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
  }

  test::TempDir scratch_;
};

TEST_F(EventStoreTest, ARecordCutShortIsSkippedAndDoesNotSwallowTheNext) {
  EventStore store(folder());
  // Ends without a line end, as after a process killed in the middle of a write. The append that
  // follows must first close this line, or kSecond would become part of it.
  writeFile(store.eventsPath(), kFirst + "{\"name\":\"cut sho");
  LogCapture log;
  ASSERT_TRUE(store.append(kSecond));
  auto batch = store.nextBatch(10, 1 << 20);
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->body, kFirst + kSecond);
  EXPECT_EQ(batch->records, 2u);
  // Counts the damaged line as well, unlike records, so the batch covers three stored lines but
  // carries two.
  EXPECT_EQ(batch->lines, 3u);
  EXPECT_EQ(log.lines(LogLevel::Warning), std::vector<std::string>{"Analytics: damaged stored record skipped"});
}

TEST_F(EventStoreTest, ALongRunWithoutLineEndsDoesNotHoldBackLaterRecords) {
  EventStore store(folder());
  writeFile(store.eventsPath(), kFirst + std::string(3 * EventStore::kMaxLineBytes, '#') + "\n");
  ASSERT_TRUE(store.append(kSecond));
  LogCapture log;
  std::string sent;
  // A pass may yield a batch with nothing to send, which still has to be acknowledged to move past
  // the damage. The bound of ten keeps a store that makes no progress from looping forever.
  for (int pass = 0; pass < 10; ++pass) {
    auto batch = store.nextBatch(10, 1024);
    if (!batch) break;
    sent += batch->body;
    ASSERT_TRUE(store.acknowledge(*batch));
  }
  EXPECT_EQ(sent, kFirst + kSecond);
  EXPECT_EQ(store.unsentRecords(), 0u);
  EXPECT_FALSE(log.lines(LogLevel::Warning).empty());
}

TEST_F(EventStoreTest, BatchesStopAtTheRecordAndByteLimits) {
  EventStore store(folder());
  for (const auto* record : {&kFirst, &kSecond, &kThird}) ASSERT_TRUE(store.append(*record));
  auto byCount = store.nextBatch(2, 1 << 20);
  ASSERT_TRUE(byCount);
  EXPECT_EQ(byCount->body, kFirst + kSecond);
  // The limit is 18 bytes: the first record takes 17, and adding the second would make 35, so the
  // batch ends after one.
  auto byBytes = store.nextBatch(10, kFirst.size() + 1);
  ASSERT_TRUE(byBytes);
  EXPECT_EQ(byBytes->body, kFirst);

  // Taking byBytes started at the first record again, so nextBatch alone does not move the
  // position; acknowledge does.
  ASSERT_TRUE(store.acknowledge(*byCount));
  EXPECT_EQ(store.unsentRecords(), 1u);
  auto rest = store.nextBatch(10, 1 << 20);
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->body, kThird);
  ASSERT_TRUE(store.acknowledge(*rest));
  EXPECT_FALSE(store.nextBatch(10, 1 << 20));
}

TEST_F(EventStoreTest, RecordsOverTheLineLimitAreRefused) {
  EventStore store(folder());
  LogCapture log;
  // The line end is present, so it is the length that gets this one refused. The next is short but
  // has no line end. Together they may log one warning.
  EXPECT_FALSE(store.append("{\"x\":\"" + std::string(EventStore::kMaxLineBytes, 'x') + "\"}\n"));
  EXPECT_FALSE(store.append("no newline"));
  EXPECT_EQ(store.unsentRecords(), 0u);
  EXPECT_EQ(log.lines(LogLevel::Warning).size(), 1u);
}

// A text for the file that remembers how far sending got, and how many of the three records must
// then count as unsent.
struct MarkCase {
  const char* label;
  // The mark file's text, given the event file's inode; empty: no mark file.
  std::string (*mark)(unsigned long long inode);
  std::size_t unsent;
};

class SentMark : public EventStoreTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(SentMark, OnlyAMarkThatFitsTheFileSkipsRecords) {
  const auto& c = GetParam();
  // Supplies the two paths and is never opened, so the store under test is the first to read the
  // prepared files.
  EventStore probe(folder());
  writeFile(probe.eventsPath(), kFirst + kSecond + kThird);
  if (auto text = c.mark(inodeOf(probe.eventsPath())); !text.empty()) writeFile(probe.offsetPath(), text);
  EventStore store(folder());
  ASSERT_EQ(store.open(), 0);
  EXPECT_EQ(store.unsentRecords(), c.unsent);
}

// Gives "35", the 17 and 18 bytes of the first two records.
std::string offsetAfterTwo() { return std::to_string(kFirst.size() + kSecond.size()); }

// A mark holds the event file's inode and a byte offset. It is accepted at 35, leaving one record,
// and at 52, leaving none. Another inode, an offset inside a record, past the end or negative, and
// text that does not parse all leave three, so that a doubtful mark repeats events and does not
// lose them.
INSTANTIATE_TEST_SUITE_P(
    Marks, SentMark,
    ::testing::Values(
        MarkCase{"none", [](unsigned long long) { return std::string(); }, 3},
        MarkCase{"after_two", [](unsigned long long inode) { return std::to_string(inode) + " " + offsetAfterTwo() + "\n"; }, 1},
        MarkCase{"at_the_end",
                 [](unsigned long long inode) {
                   return std::to_string(inode) + " " + std::to_string(kFirst.size() + kSecond.size() + kThird.size());
                 },
                 0},
        MarkCase{"other_file", [](unsigned long long inode) { return std::to_string(inode + 1) + " " + offsetAfterTwo(); }, 3},
        MarkCase{"inside_a_record", [](unsigned long long inode) { return std::to_string(inode) + " 5"; }, 3},
        MarkCase{"past_the_end", [](unsigned long long inode) { return std::to_string(inode) + " 100000"; }, 3},
        MarkCase{"negative", [](unsigned long long inode) { return std::to_string(inode) + " -18"; }, 3},
        MarkCase{"garbage", [](unsigned long long) { return std::string("sent everything"); }, 3},
        MarkCase{"trailing_junk", [](unsigned long long inode) { return std::to_string(inode) + " " + offsetAfterTwo() + "x"; }, 3}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EventStoreTest, TrimmingKeepsTheNewestAndAppendsGoToTheNewFile) {
  EventStore store(folder());
  for (const auto* record : {&kFirst, &kSecond, &kThird}) ASSERT_TRUE(store.append(*record));
  auto before = inodeOf(store.eventsPath());
  // Three records against a cap of two: the oldest is dropped, and the result is the number
  // dropped.
  EXPECT_EQ(store.trim(2, 1 << 20, 1 << 20), 1u);
  EXPECT_NE(inodeOf(store.eventsPath()), before);
  // The trim has put a new file at the path, so the store must write there and not through a
  // descriptor of the old one.
  ASSERT_TRUE(store.append(kFirst));
  std::ifstream in(store.eventsPath(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes, kSecond + kThird + kFirst);

  EventStore reopened(folder());
  ASSERT_EQ(reopened.open(), 0);
  EXPECT_EQ(reopened.unsentRecords(), 3u);
}

TEST_F(EventStoreTest, CompactingDropsOnlyWhatWasAcknowledged) {
  EventStore store(folder());
  for (const auto* record : {&kFirst, &kSecond, &kThird}) ASSERT_TRUE(store.append(*record));
  auto batch = store.nextBatch(2, 1 << 20);
  ASSERT_TRUE(batch && store.acknowledge(*batch));
  // The caps on count and bytes are far off, so no unsent record may go and the result is 0,
  // although two acknowledged records are waiting to be cleared.
  EXPECT_EQ(store.trim(100, 1 << 20, 0), 0u);
  auto rest = store.nextBatch(10, 1 << 20);
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->body, kThird);

  // The position saved on disk must still fit the event file after the trim, or a restart would
  // count the wrong records.
  EventStore reopened(folder());
  ASSERT_EQ(reopened.open(), 0);
  EXPECT_EQ(reopened.unsentRecords(), 1u);
}

TEST_F(EventStoreTest, AnEventRefusedByAFullDiskLeavesNothingForTheNextToLandOn) {
  // A file-size limit makes the kernel cut the write short and refuse the line end, as a
  // full disk does. It binds the whole process, so it runs in a child.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit code, a different one for each step, so the status checked
  // below tells which step failed. Ignoring SIGXFSZ makes the oversized write return an error
  // instead of ending the process.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    EventStore store(folder());
    if (!store.append(kFirst)) ::_exit(10);
    rlimit original {};
    ::getrlimit(RLIMIT_FSIZE, &original);
    rlimit tight = original;
    // Room for 22 bytes: after the 17 of kFirst, five bytes of kSecond still fit. Just the soft
    // limit is lowered, so the child can raise it again.
    tight.rlim_cur = kFirst.size() + 5;
    if (::setrlimit(RLIMIT_FSIZE, &tight) != 0) ::_exit(11);
    if (store.append(kSecond)) ::_exit(12);
    if (::setrlimit(RLIMIT_FSIZE, &original) != 0) ::_exit(13);
    if (!store.append(kThird)) ::_exit(14);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  // Opened by the parent, so it sees only what reached the file. The five stray bytes must neither
  // remain as a record nor spoil kThird.
  EventStore store(folder());
  ASSERT_EQ(store.open(), 0);
  auto batch = store.nextBatch(10, 1 << 20);
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->body, kFirst + kThird);
  EXPECT_EQ(batch->records, 2u);
}

TEST_F(EventStoreTest, ARestartAfterSkippingALongDamagedRunSendsOnlyWhatFollowsIt) {
  const std::string damage(3 * EventStore::kMaxLineBytes, '#');
  {
    EventStore store(folder());
    writeFile(store.eventsPath(), kFirst + damage + "\n" + kSecond);
    ASSERT_EQ(store.open(), 0);
    // The limit of 1024 bytes leaves the damaged run for the next call, so its skipping can be
    // acknowledged on its own.
    auto first = store.nextBatch(10, 1024);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->body, kFirst);
    ASSERT_TRUE(store.acknowledge(*first));
    LogCapture log;
    auto skipped = store.nextBatch(10, 1024);
    ASSERT_TRUE(skipped);
    // Nothing to send, yet a batch is returned: acknowledging it stores a position behind the
    // damage, which the restarted store picks up.
    EXPECT_EQ(skipped->records, 0u);
    ASSERT_TRUE(store.acknowledge(*skipped));
    EXPECT_EQ(log.lines(LogLevel::Warning), std::vector<std::string>{"Analytics: damaged stored record skipped"});
  }
  EventStore restarted(folder());
  ASSERT_EQ(restarted.open(), 0);
  // Counts kSecond alone: neither the sent record nor any part of the damaged run may come back.
  EXPECT_EQ(restarted.unsentRecords(), 1u);
  auto rest = restarted.nextBatch(10, 1 << 20);
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->body, kSecond);
}

}  // namespace
}  // namespace ct
