/*
 * Checks that a save leaves the progress file holding one whole record even when the saving
 * process is killed, and that stranded temporary files do not stop later saves. One test forks a
 * child that saves a fixed list of encoded records in a loop, kills it after a random pause and
 * compares the surviving file with that list. The other learns from inotify which temporary name a
 * save used, occupies the names that follow and saves again. Both work in a directory named after
 * the process id.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/progress/ProgressCodec.h"
#include "runtime/AtomicFile.h"

namespace ct {
namespace {

namespace fs = std::filesystem;

// Record sizes jump between small and large, so a file holding part of one record or a mix of two
// would not equal an entry of this list.
std::vector<std::string> storms() {
  std::vector<std::string> files;
  for (std::size_t levels : {1u, 25u, 300u, 0u, 2000u}) {
    LevelData data;
    data.setStars(StarArray(levels, static_cast<std::int32_t>(levels % 4)));
    data.setLevels(FlagArray(levels, 1));
    data.setIsGameStartedFirstTime(levels == 0);
    files.push_back(encodeLevelData(data));
  }
  LevelData bare;
  bare.setHighScore(77);
  files.push_back(encodeLevelData(bare));
  return files;
}

// The child saves records in turn until it is killed; one byte on `ready` after the first save.
[[noreturn]] void saveForever(const fs::path& path, const std::vector<std::string>& files, int ready) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  for (std::size_t i = 0; i < 1000000; ++i) {
    // writeFileAtomic returns a value on failure, so exit code 2 means a refused save and 3 a
    // failed signal to the parent.
    if (writeFileAtomic(path, files[i % files.size()])) ::_exit(2);
    if (i == 0 && ::write(ready, "s", 1) != 1) ::_exit(3);
  }
  ::_exit(0);
}

std::set<std::string> leftovers(const fs::path& dir, const fs::path& keep) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path() != keep) names.insert(entry.path().filename().string());
  return names;
}

TEST(AtomicSave, StormOfSavesKilledAtRandomLeavesAWholeRecord) {
  const fs::path dir = fs::temp_directory_path() / fs::path("ct-atomic-save").concat(std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path path = dir / "Cofee_Free.dat";
  const auto files = storms();
  ASSERT_FALSE(writeFileAtomic(path, files.back()).has_value());

  std::mt19937 random(1234);
  std::uniform_int_distribution<int> pauseMicros(0, 4000);
  std::set<std::string> seenStale;
  std::size_t changedRounds = 0;
  std::string previous = files.back();
  for (int round = 0; round < 15; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      saveForever(path, files, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    pollfd ready{pipeFds[0], POLLIN, 0};
    // The parent has closed its write end, so poll also wakes when the child exits early; the exit
    // status checked below tells that from a first save.
    const bool saved = ::poll(&ready, 1, 20000) == 1;
    std::this_thread::sleep_for(std::chrono::microseconds(pauseMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(pipeFds[0]);
    ASSERT_TRUE(saved) << "the child never finished a save";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    const auto contents = readFileBounded(path, 1 << 20);
    ASSERT_TRUE(contents.has_value());
    // The comparison is byte for byte against the saved records, so a truncated file fails here
    // even if it would decode.
    EXPECT_NE(std::find(files.begin(), files.end(), *contents), files.end()) << contents->size() << " bytes";
    const auto decoded = decodeLevelData(*contents);
    EXPECT_TRUE(decoded.data.has_value()) << decoded.error;
    // Counts the rounds that ended on another record than the one before; at zero, the kills would
    // have shown nothing about replacing a file.
    changedRounds += *contents != previous;
    previous = *contents;

    // A kill can strand the one temporary file the child had open; it carries the child's id.
    std::string childPrefix = ".";
    childPrefix.append(path.filename().string()).append(".tmp.").append(std::to_string(child)).append(".");
    std::size_t fresh = 0;
    for (const auto& name : leftovers(dir, path)) {
      // insert reports true for a name not seen before, so a file stranded in round 2 is not
      // counted again in round 3.
      if (seenStale.insert(name).second) {
        ++fresh;
        EXPECT_EQ(name.rfind(childPrefix, 0), 0u) << name;
      }
    }
    EXPECT_LE(fresh, 1u);
  }
  EXPECT_GT(changedRounds, 0u);

  // Stranded temporary files do not stand in the way of the next save.
  ASSERT_FALSE(writeFileAtomic(path, files[1]).has_value());
  EXPECT_EQ(readFileBounded(path, 1 << 20), files[1]);
  EXPECT_EQ(leftovers(dir, path), seenStale);
  fs::remove_all(dir);
}

// The counter part of the first temporary file created in `dir` for `prefix`, as reported by inotify.
std::optional<unsigned long> watchedTempCounter(int watch, const std::string& prefix) {
  alignas(inotify_event) char buffer[8192];
  // The descriptor is non-blocking: with no event queued, read returns -1, the loop is skipped and
  // the result is empty.
  const ssize_t length = ::read(watch, buffer, sizeof buffer);
  for (ssize_t at = 0; at < length;) {
    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
    // len covers the name and its null padding, so the view is built from the C string and stops
    // at the first null.
    const std::string_view name = event->len > 0 ? std::string_view(event->name) : std::string_view();
    if (name.substr(0, prefix.size()) == prefix) return std::stoul(std::string(name.substr(prefix.size())));
    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
  }
  return std::nullopt;
}

// A run killed mid-save strands its temporary file; a later run that gets the same process id
// (usual in a container, where start-up is deterministic) reaches the same name and must still save.
TEST(AtomicSave, StrandedTemporaryFileWithTheSameNameDoesNotBlockTheSave) {
  const fs::path dir = fs::temp_directory_path() / fs::path("ct-stranded-temp").concat(std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path path = dir / "Stunt.dat";
  const auto files = storms();
  std::string prefix = ".Stunt.dat.tmp.";
  prefix.append(std::to_string(::getpid())).append(".");

  // The watch must exist before the save, because the temporary file is gone from its name
  // afterwards and only the queued event still tells it.
  const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, dir.c_str(), IN_CREATE), 0);
  ASSERT_FALSE(writeFileAtomic(path, files[0]).has_value());
  const auto counter = watchedTempCounter(watch, prefix);
  ::close(watch);
  ASSERT_TRUE(counter.has_value());

  std::vector<fs::path> stranded;
  // With a counter of 7, the names ending in 8 to 12 are taken, so the next save has to get past
  // them.
  for (unsigned long next = *counter + 1; next <= *counter + 5; ++next) {
    stranded.push_back(dir / fs::path(prefix).concat(std::to_string(next)));
    std::ofstream(stranded.back()) << "half a save";
  }
  const auto error = writeFileAtomic(path, files[1]);
  EXPECT_FALSE(error.has_value()) << *error;
  EXPECT_EQ(readFileBounded(path, 1 << 20), files[1]);
  // The save must neither overwrite nor remove the files that were in its way.
  for (const auto& file : stranded) EXPECT_EQ(readFileBounded(file, 64), "half a save") << file;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ct
