#pragma once
#include <filesystem>
#include <string>

namespace ct::crash {

// The fatal signals a report is written for.
inline constexpr int kSignals[] = {11 /*SIGSEGV*/, 6 /*SIGABRT*/, 7 /*SIGBUS*/, 8 /*SIGFPE*/, 4 /*SIGILL*/};

// From now on a fatal signal writes FOLDER/crash-DATE.txt (the version line, the signal, a
// backtrace and the debug log's last lines) and marks it for the next start, then the
// process dies of the same signal as it would have without the handler (core dump and all).
// The handler only calls what is safe in a signal handler.
void install(const std::filesystem::path& folder, const std::string& version);

// The report of a crash not yet told to the player, forgotten once returned; empty if none.
std::filesystem::path takeUnannouncedReport(const std::filesystem::path& folder);

// Says in one line, on standard error (and in the debug log), where the last crash's report
// is, when there is one not yet told.
void announceLastCrash(const std::filesystem::path& folder);

}  // namespace ct::crash
