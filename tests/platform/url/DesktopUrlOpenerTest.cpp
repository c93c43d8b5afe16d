/*
 * Checks that DesktopUrlOpener hands an accepted link to its program as one untouched argument,
 * refuses the others, and cleans up after its children. Small shell scripts take the place of the
 * real opener and write what they saw into a temporary folder, which the test reads back. The
 * program runs in its own process, so results can arrive after open() returns; the checks
 * therefore poll the record or runningChildren() before comparing.
 */
#include "platform/url/DesktopUrlOpener.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/TempDir.h"
#include "runtime/Log.h"

namespace ct {
namespace {

using namespace std::chrono_literals;

// A stand-in for xdg-open that appends "<argc>\0<arg>\0..." for every run.
class RecordingOpener {
 public:
  RecordingOpener() {
    std::ofstream script(scriptPath());
    // printf repeats its format for each argument, so one run appends the argument count and then
    // the arguments, each ended by a NUL. An argument cannot contain a NUL, so quotes and newlines
    // in a link survive the round trip.
    script << "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" >> '" << recordPath().string() << "'\n";
    // Closed before the first run: the text must be written out, and Linux refuses to execute a
    // file still open for writing.
    script.close();
    ::chmod(scriptPath().c_str(), 0755);
  }

  std::filesystem::path scriptPath() const { return folder_ / "record-open"; }
  std::filesystem::path recordPath() const { return folder_ / "opened.bin"; }
  std::filesystem::path markPath() const { return folder_ / "pwned"; }

  // Argument lists of every run so far.
  std::vector<std::vector<std::string>> runs() const {
    std::ifstream in(recordPath(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::vector<std::string> fields;
    std::string field;
    for (char c : buffer.str()) {
      if (c == '\0') {
        fields.push_back(field);
        field.clear();
      } else {
        field += c;
      }
    }
    std::vector<std::vector<std::string>> out;
    for (std::size_t i = 0; i < fields.size();) {
      std::size_t count = std::stoul(fields[i++]);
      std::vector<std::string> args;
      for (std::size_t k = 0; k < count && i < fields.size(); ++k) args.push_back(fields[i++]);
      out.push_back(args);
    }
    return out;
  }

  // Polls for about five seconds (500 tries, 10 ms apart). On timeout it returns what is there, so
  // the caller's own comparison reports the shortfall.
  std::vector<std::vector<std::string>> waitForRuns(std::size_t count) const {
    for (int attempt = 0; attempt < 500; ++attempt) {
      auto seen = runs();
      if (seen.size() >= count) return seen;
      std::this_thread::sleep_for(10ms);
    }
    return runs();
  }

 private:
  test::TempDir folder_;
};

bool waitUntilReaped(const DesktopUrlOpener& opener) {
  for (int attempt = 0; attempt < 500; ++attempt) {
    if (opener.runningChildren() == 0) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// Replaces the first MARK only. The link must contain one: otherwise find gives npos and replace
// throws.
std::string withMark(std::string link, const std::filesystem::path& mark) {
  auto at = link.find("MARK");
  return link.replace(at, 4, mark.string());
}

// The links with touch in them would create the mark file if a shell expanded them. They write
// ${IFS} for the space because a raw space is refused, as the next test shows.
TEST(DesktopUrlOpener, HandsEachAcceptedLinkOverAsOneLiteralArgument) {
  RecordingOpener recorder;
  DesktopUrlOpener opener(recorder.scriptPath().string());
  const std::vector<std::string> links = {
      "https://example.test/path?x=1&y=2#top",
      "http://example.test/",
      "market://details?id=com.courier.town",
      "HTTPS://EXAMPLE.TEST/",
      "mailto:?subject=Courier%20Town&body=https%3A%2F%2Fexample.test%2F",
      withMark("https://x/$(touch${IFS}MARK)", recorder.markPath()),
      withMark("https://x/`touch${IFS}MARK`", recorder.markPath()),
      withMark("https://x/;touch${IFS}MARK;|&>MARK", recorder.markPath()),
      "https://x/'\"*?~!",
  };
  // One at a time, so the runs land in the record in order.
  std::vector<std::vector<std::string>> runs;
  for (const auto& link : links) {
    EXPECT_TRUE(opener.open(link)) << link;
    runs = recorder.waitForRuns(runs.size() + 1);
  }
  ASSERT_EQ(runs.size(), links.size());
  for (std::size_t i = 0; i < links.size(); ++i) {
    EXPECT_EQ(runs[i], std::vector<std::string>{links[i]}) << "run " << i;
  }
  EXPECT_TRUE(waitUntilReaped(opener));
  EXPECT_FALSE(std::filesystem::exists(recorder.markPath()));
}

TEST(DesktopUrlOpener, RefusesHostileLinksAndLogsThemOnOneLine) {
  RecordingOpener recorder;
  DesktopUrlOpener opener(recorder.scriptPath().string());
  const std::vector<std::string> hostile = {
      withMark("https://x/$(touch MARK)", recorder.markPath()),
      "--help",
      "-https://x/",
      "file:///etc/passwd",
      "javascript:x",
      "javascript://x/%0aalert(1)",
      "ftp://x/",
      "https://x/a b",
      "https://x/a\nInjected line",
      "https://x/a\tb",
      "https://x/\r",
      std::string("https://x/\0b", 12),
      "https://x/\x7f",
      "https://x/\xc2\xa0",
      "https:x",
      "https:///etc/passwd",
      "http:///",
      "https://?q=1",
      "https://#top",
      "https://:443/",
      "https://user@/x",
      "market:///details?id=x",
      "mailto:",
      "",
      "https://x/" + std::string(DesktopUrlOpener::kMaxLinkBytes, 'a'),
  };
  LogCapture log;
  for (const auto& link : hostile) EXPECT_FALSE(opener.open(link)) << link;

  auto warnings = log.lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), hostile.size());
  for (const auto& line : warnings) {
    EXPECT_EQ(line.rfind("Refused to open link", 0), 0u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }

  // One accepted link follows the refused ones. The record must then hold this run alone, so none
  // of the others reached the program.
  const std::string sentinel = "https://example.test/after";
  ASSERT_TRUE(opener.open(sentinel));
  auto runs = recorder.waitForRuns(1);
  EXPECT_EQ(runs, std::vector<std::vector<std::string>>{{sentinel}});
  EXPECT_FALSE(std::filesystem::exists(recorder.markPath()));
}

TEST(DesktopUrlOpener, MissingProgramIsAnErrorNotACrash) {
  test::TempDir folder;
  DesktopUrlOpener opener((folder / "no-such-opener").string());
  LogCapture log;
  EXPECT_FALSE(opener.open("https://example.test/"));
  EXPECT_EQ(log.lines(LogLevel::Error).size(), 1u);
  EXPECT_EQ(opener.runningChildren(), 0u);
}

TEST(DesktopUrlOpener, ReapsChildrenThatOutliveTheCall) {
  test::TempDir folder;
  auto script = folder / "slow-open";
  {
    std::ofstream out(script);
    // The sleep lets both children outlast open(), so the count must fall to zero with no further
    // open() call.
    out << "#!/bin/sh\nsleep 0.3\n";
  }
  ::chmod(script.c_str(), 0755);
  DesktopUrlOpener opener(script.string());
  ASSERT_TRUE(opener.open("https://example.test/1"));
  ASSERT_TRUE(opener.open("https://example.test/2"));
  EXPECT_TRUE(waitUntilReaped(opener));
}

TEST(DesktopUrlOpener, TheOpenerKeepsOnlyStandardInputOutputAndError) {
  // libcurl's sockets are not closed on exec; the browser must not inherit them.
  int sockets[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  test::TempDir folder;
  auto listing = folder / "fds.txt";
  auto script = folder / "list-fds";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\nexec ls -1 /proc/self/fd > '" << listing.string() << ".part'\n";
  }
  ::chmod(script.c_str(), 0755);
  DesktopUrlOpener opener(script.string());
  ASSERT_TRUE(opener.open("https://example.test/"));
  // Once the child has ended the listing is complete. The sockets stay open until then, so
  // inherited copies would show up as extra numbers.
  EXPECT_TRUE(waitUntilReaped(opener));
  ::close(sockets[0]);
  ::close(sockets[1]);
  std::ifstream in(listing.string() + ".part");
  std::vector<int> fds;
  for (int fd; in >> fd;) fds.push_back(fd);
  std::sort(fds.begin(), fds.end());
  // ls itself holds one more: the /proc/self/fd folder it reads, at the lowest free number.
  EXPECT_EQ(fds, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace ct
