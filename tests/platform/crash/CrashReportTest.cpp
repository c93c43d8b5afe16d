/*
 * Crashes a forked child process once for each fatal signal and checks from the parent what was
 * left behind. The child installs the crash handler, logs a line and provokes the fault; the
 * parent waits for it, checks which signal ended it, and reads the report from the state folder
 * they share. Last, the parent plays the next start of the program and asks for the unannounced
 * report.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/crash/CrashReport.h"
#include "runtime/Log.h"
#include "support/TempDir.h"
#include "support/Slurp.h"

namespace ct::test {
namespace {

namespace fs = std::filesystem;

// Real faults, not raised signals; the sanitizers' own checks would turn them into aborts.
__attribute__((no_sanitize("undefined", "address"))) void provoke(int sig, const fs::path& scratch) {
  switch (sig) {
    case SIGSEGV: {
      volatile int* nowhere = nullptr;
      *nowhere = 1;
      break;
    }
    // abort() does not return, so this case needs no break.
    case SIGABRT: std::abort();
    case SIGBUS: {
      // Reading a mapped page past the end of its (empty) file.
      const int fd = ::open((scratch / "empty").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
      auto* page = static_cast<volatile char*>(::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
      (void)page[0];
      break;
    }
    case SIGFPE: {
      // Both operands unknown, so the compiler cannot turn the division into a compare.
      volatile int zero = 0, seven = 7;
      volatile int quotient = seven / zero;
      (void)quotient;
      break;
    }
    case SIGILL: __builtin_trap();
  }
}

// Counts files whose names begin with "crash-2", so anything else kept in the state folder does
// not upset the count.
std::vector<fs::path> reports(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind("crash-2", 0) == 0) found.push_back(entry.path());
  return found;
}

TEST(CrashReportTest, EachFatalSignalLeavesAReportAndStillKillsTheProcessWithIt) {
  const std::pair<int, const char*> cases[] = {
      {SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}};
  for (auto [sig, name] : cases) {
    SCOPED_TRACE(name);
    // A fresh folder for each signal, so that exactly one report is expected in it.
    TempDir scratch;
    const fs::path state = scratch / "state";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Keeps these deliberate crashes from leaving core files.
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      crash::install(state, "Courier Town 9.9 (test)");
      // Logged after install and before the fault, because the parent looks for this line in the
      // report's log section.
      Log::info(std::string("about to provoke ") + name);
      // Should the fault not happen, _exit ends the child with status 0, which the parent reports
      // as not signalled. It also skips destructors, so the child does not delete the folder the
      // parent is about to read.
      provoke(sig, scratch.path());
      ::_exit(0);
    }
    int status = 0;
    // Blocks until the child is gone, so the report is no longer being written when it is read.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), sig);

    const auto found = reports(state);
    ASSERT_EQ(found.size(), 1u);
    const std::string text = slurp(found[0]);
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test; the address after "at" varies and is left open.
    EXPECT_EQ(text.rfind("Courier Town 9.9 (test)\nsignal " + std::to_string(sig) + " (" + name + ") at ", 0), 0u)
        << text;
    const auto trace = text.find("\nbacktrace:\n");
    ASSERT_NE(trace, std::string::npos) << text;
    // The search starts at the heading, so an address earlier in the report does not count as a
    // backtrace frame.
    EXPECT_NE(text.find("[0x", trace), std::string::npos) << text;
    EXPECT_NE(text.find("\nlast lines of the debug log:\n"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("about to provoke ") + name + "\n"), std::string::npos) << text;

    // The next start is told once where the report is.
    EXPECT_EQ(crash::takeUnannouncedReport(state), found[0]);
    EXPECT_EQ(crash::takeUnannouncedReport(state), fs::path());
  }
}

}  // namespace
}  // namespace ct::test
