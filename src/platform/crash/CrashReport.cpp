#include "platform/crash/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "runtime/Log.h"
#include "runtime/LogHistory.h"

namespace ct::crash {
namespace {

constexpr const char* kPending = "crash-pending";

// Everything the handler needs is laid out beforehand: it may not allocate.
char g_folder[1024];
char g_version[256];
char g_stack[64 * 1024];
volatile sig_atomic_t g_inHandler = 0;

struct Text {
  char data[1536];
  std::size_t size = 0;
  void add(const char* s) {
    while (*s && size + 1 < sizeof data) data[size++] = *s++;
    data[size] = 0;
  }
  void number(long value, int width = 1) {
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    unsigned long v = negative ? static_cast<unsigned long>(-value) : static_cast<unsigned long>(value);
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v && n < 20);
    while (n < width) digits[n++] = '0';
    if (negative) add("-");
    while (n > 0) {
      const char one[2] = {digits[--n], 0};
      add(one);
    }
  }
};

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}
void writeText(int fd, const Text& text) { writeAll(fd, text.data, text.size); }

const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "signal";
  }
}

// The civil date of a count of days since 1970-01-01 (no locale, no allocation).
void civil(long days, long& year, int& month, int& day) {
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long doe = days - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = yoe + era * 400 + (month <= 2);
}

void report(int sig) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  long year;
  int month, day;
  civil(now.tv_sec / 86400, year, month, day);
  const long second = now.tv_sec % 86400;
  // "2026-12-25T00-21-18" in the file name, "2026-12-25 00:21:18" in the report.
  auto when = [&](const char* between, const char* separator) {
    Text t;
    t.number(year, 4), t.add("-"), t.number(month, 2), t.add("-"), t.number(day, 2), t.add(between);
    t.number(second / 3600, 2), t.add(separator), t.number(second / 60 % 60, 2), t.add(separator);
    t.number(second % 60, 2);
    return t;
  };
  const Text stamp = when("T", "-"), shown = when(" ", ":");

  Text path;
  int fd = -1;
  for (int attempt = 1; attempt <= 20 && fd < 0; ++attempt) {
    path.size = 0;
    path.add(g_folder), path.add("/crash-"), path.add(stamp.data);
    if (attempt > 1) path.add("-"), path.number(attempt);
    path.add(".txt");
    fd = ::open(path.data, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  }
  if (fd < 0) return;

  Text head;
  head.add(g_version), head.add("\nsignal "), head.number(sig), head.add(" ("), head.add(signalName(sig));
  head.add(") at "), head.add(shown.data), head.add(" UTC\n\nbacktrace:\n");
  writeText(fd, head);
  void* frames[64];
  const int count = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, count, fd);
  Text tail;
  tail.add("\nlast lines of the debug log:\n");
  writeText(fd, tail);
  LogHistory::writeTo(fd);
  ::close(fd);

  Text pending;
  pending.add(g_folder), pending.add("/"), pending.add(kPending);
  const int mark = ::open(pending.data, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (mark >= 0) {
    writeAll(mark, path.data, path.size);
    ::close(mark);
  }
}

void onFatalSignal(int sig, siginfo_t*, void*) {
  // The handler was reset to the default on entry (SA_RESETHAND); a fault inside the
  // report itself therefore ends the process at once.
  if (!g_inHandler) {
    g_inHandler = 1;
    const int saved = errno;
    report(sig);
    errno = saved;
  }
  // Dies of the same signal once the handler returns: a fault repeats its instruction, and
  // a raised signal (abort, kill) is raised again with the default action.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void copy(char* to, std::size_t size, const std::string& from) {
  std::snprintf(to, size, "%s", from.c_str());
}

}  // namespace

void install(const std::filesystem::path& folder, const std::string& version) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  copy(g_folder, sizeof g_folder, folder.string());
  copy(g_version, sizeof g_version, version);
  g_inHandler = 0;
  // The first backtrace loads the unwinder, which must not happen inside the handler.
  void* warm[4];
  ::backtrace(warm, 4);
  // A stack of its own, so that a stack overflow can still be reported.
  stack_t stack{};
  stack.ss_sp = g_stack;
  stack.ss_size = sizeof g_stack;
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = onFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int sig : kSignals) ::sigaction(sig, &action, nullptr);
}

std::filesystem::path takeUnannouncedReport(const std::filesystem::path& folder) {
  const auto marker = folder / kPending;
  std::ifstream in(marker);
  if (!in) return {};
  std::string path;
  std::getline(in, path);
  in.close();
  std::error_code error;
  std::filesystem::remove(marker, error);
  if (path.empty() || !std::filesystem::exists(path, error)) return {};
  return path;
}

void announceLastCrash(const std::filesystem::path& folder) {
  const auto report = takeUnannouncedReport(folder);
  if (report.empty()) return;
  const std::string line = "The last run of the game crashed; its report is " + report.string();
  std::fprintf(stderr, "courier-town: %s\n", line.c_str());
  Log::info(line);
}

}  // namespace ct::crash
