/*
 * Keeps event lines in an append-only file and hands them back in batches, starting at a byte
 * offset that moves forward as batches are acknowledged. Opening ends a cut-off last line, takes
 * the offset back from its own small file if it still fits the event file, and counts the lines
 * behind it. The sender calls nextBatch, then acknowledge; trim rewrites the file and puts the
 * offset back to 0, so a batch taken before a trim must not be acknowledged after it. nextBatch
 * reads through a copied descriptor without the mutex, which holds only while trim, which closes
 * that descriptor, runs on the same thread.
 */
#include "platform/analytics/EventStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>
#include <vector>

#include "runtime/AtomicFile.h"
#include "runtime/Log.h"

namespace ct {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

// Checks only the two ends of the line, not the JSON between them. The shortest line that passes
// is "{}\n", three bytes, and the size test comes first so that the index size() - 2 stays in
// range.
bool looksLikeRecord(std::string_view line) {
  return line.size() >= 3 && line.front() == '{' && line[line.size() - 2] == '}' && line.back() == '\n';
}

// Reads [from, to) of `fd`; shorter only when the file is.
std::string readRange(int fd, std::uint64_t from, std::uint64_t to) {
  std::string out;
  // Also keeps the unsigned subtraction below from wrapping.
  if (to <= from) return out;
  out.resize(static_cast<std::size_t>(to - from));
  std::size_t done = 0;
  while (done < out.size()) {
    // pread leaves the descriptor's file position alone, so reads here and appends elsewhere do
    // not disturb each other.
    ssize_t n = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(from + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return out;
}

// The offset just after the first '\n' at or after `from`; none before the end of the file.
std::optional<std::uint64_t> findLineEnd(int fd, std::uint64_t from) {
  for (std::uint64_t at = from;;) {
    auto chunk = readRange(fd, at, at + kReadChunk);
    if (chunk.empty()) return std::nullopt;
    if (auto newline = chunk.find('\n'); newline != std::string::npos) return at + newline + 1;
    at += chunk.size();
  }
}

std::uint64_t fileSize(int fd) {
  struct stat info {};
  // A failed fstat reads as size 0, which makes dropPartialRecord skip the cut and write a line
  // end instead.
  return ::fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

ino_t fileInode(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? info.st_ino : 0;
}

}  // namespace

EventStore::EventStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

EventStore::~EventStore() {
  if (fd_ >= 0) ::close(fd_);
}

int EventStore::open() {
  std::lock_guard lock(mutex_);
  return openLocked();
}

bool EventStore::isOpen() const {
  std::lock_guard lock(mutex_);
  return fd_ >= 0;
}

int EventStore::openLocked() {
  if (fd_ >= 0) return 0;
  std::error_code made;
  std::filesystem::create_directories(folder_, made);
  if (made) return made.value();
  // O_NOFOLLOW refuses a symbolic link in place of the event file, and O_APPEND puts each write at
  // the current end.
  int fd = ::open(eventsPath().c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return errno;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    int error = errno ? errno : EINVAL;
    ::close(fd);
    return error;
  }
  auto size = static_cast<std::uint64_t>(info.st_size);
  // A record cut short by a full disk must not swallow the next one.
  if (size > 0 && readRange(fd, size - 1, size) != "\n") {
    if (!writeAll(fd, "\n")) {
      int error = errno ? errno : EIO;
      ::close(fd);
      return error;
    }
    // The added line end belongs to the size, so the cut record is counted as a line below, just
    // as nextBatch will later consume it as one.
    ++size;
  }
  // The descriptor and inode must be set before loadSentMark, which checks the mark against both,
  // and the count comes last because it starts at the offset loaded there.
  fd_ = fd;
  fileId_ = info.st_ino;
  loadSentMark(size);
  unsentRecords_.store(countLines(sentOffset_, size), std::memory_order_relaxed);
  return 0;
}

void EventStore::loadSentMark(std::uint64_t size) {
  // Each early return below leaves the offset at 0, so a missing or unfit mark means sending again
  // rather than skipping events.
  sentOffset_ = 0;
  auto text = readFileBounded(offsetPath(), 64);
  if (!text) return;
  unsigned long long inode = 0, offset = 0;
  auto space = text->find(' ');
  if (space == std::string::npos) return;
  const char* begin = text->data();
  const char* end = begin + text->size();
  if (!text->empty() && text->back() == '\n') --end;
  auto first = std::from_chars(begin, begin + space, inode);
  auto second = std::from_chars(begin + space + 1, end, offset);
  // Both numbers must fill their field exactly. "1234 500\n" gives inode 1234 and offset 500,
  // while "1234 500x\n" stops short of `end` and is refused.
  if (first.ec != std::errc() || first.ptr != begin + space || second.ec != std::errc() || second.ptr != end) return;
  if (inode != fileId_ || offset > size) return;
  // The mark always sits just after a record.
  if (offset > 0 && readRange(fd_, offset - 1, offset) != "\n") return;
  sentOffset_ = offset;
}

std::string EventStore::sentMarkText() const {
  return std::to_string(static_cast<unsigned long long>(fileId_)) + " " + std::to_string(sentOffset_) + "\n";
}

bool EventStore::saveSentMark(const std::string& text) {
  if (auto error = writeFileAtomic(offsetPath(), text)) {
    Log::warning("Could not save the analytics sent mark: " + *error);
    return false;
  }
  return true;
}

std::size_t EventStore::countLines(std::uint64_t from, std::uint64_t to) const {
  std::size_t lines = 0;
  // `to` is fixed by the caller, so lines appended later are left out; an empty read ends the loop
  // if the file turns out shorter.
  for (std::uint64_t at = from; at < to;) {
    auto chunk = readRange(fd_, at, std::min<std::uint64_t>(to, at + kReadChunk));
    if (chunk.empty()) break;
    lines += static_cast<std::size_t>(std::count(chunk.begin(), chunk.end(), '\n'));
    at += chunk.size();
  }
  return lines;
}

bool EventStore::append(std::string_view line) {
  if (line.empty() || line.back() != '\n') return false;
  // nextBatch relies on this limit: a longer run of bytes without a line end can only be damage.
  if (line.size() > kMaxLineBytes) {
    Log::warning("Analytics event not stored: larger than 64 KiB");
    return false;
  }
  std::lock_guard lock(mutex_);
  int error = openLocked();
  // A leftover partial record is closed off first, or this line would be glued to it and both lost
  // as one damaged line.
  if (error == 0 && openLine_) error = endOpenLine();
  if (error == 0) {
    ssize_t n = ::write(fd_, line.data(), line.size());
    if (n == static_cast<ssize_t>(line.size())) {
      unsentRecords_.fetch_add(1, std::memory_order_relaxed);
      return true;
    }
    // A short write sets no errno, so it is reported as a full disk.
    error = n < 0 ? errno : ENOSPC;
    if (n > 0) dropPartialRecord(static_cast<std::uint64_t>(n));
  }
  // Logged once in the life of the store, so a full disk does not fill the log with one error per
  // event.
  if (!appendFailureLogged_) {
    appendFailureLogged_ = true;
    Log::error("Analytics event not stored: " + eventsPath().string() + ": " + std::strerror(error));
  }
  return false;
}

void EventStore::dropPartialRecord(std::uint64_t written) {
  // Cutting the file back needs no space, so it works on a full disk where the line end
  // would not; failing both, the next append ends the line first.
  const auto size = fileSize(fd_);
  // The partial bytes are the last in the file because append holds the mutex: a 1000-byte file
  // that got 40 bytes of a record is 1040 long and is cut back to 1000.
  if (size >= written && ::ftruncate(fd_, static_cast<off_t>(size - written)) == 0) return;
  if (writeAll(fd_, "\n")) return;
  openLine_ = true;
}

int EventStore::endOpenLine() {
  if (!writeAll(fd_, "\n")) return errno ? errno : EIO;
  openLine_ = false;
  return 0;
}

std::optional<EventStore::Batch> EventStore::nextBatch(std::size_t maxRecords, std::size_t maxBytes) {
  int fd;
  std::uint64_t from;
  {
    std::lock_guard lock(mutex_);
    fd = fd_;
    from = sentOffset_;
  }
  if (fd < 0 || maxRecords == 0) return std::nullopt;
  // One byte more than the longest line append accepts, even when maxBytes is smaller, so a full
  // chunk without a line end proves an overlong line.
  const std::size_t wanted = std::max(maxBytes, kMaxLineBytes + 1);
  auto chunk = readRange(fd, from, from + wanted);
  Batch batch;
  std::size_t used = 0;
  while (batch.records < maxRecords) {
    auto newline = chunk.find('\n', used);
    if (newline == std::string::npos) break;
    std::string_view line(chunk.data() + used, newline + 1 - used);
    // The first record is taken even when it alone exceeds maxBytes; otherwise it would block the
    // queue for good.
    if (batch.records > 0 && batch.body.size() + line.size() > maxBytes) break;
    if (looksLikeRecord(line)) {
      batch.body.append(line);
      ++batch.records;
    } else {
      Log::warning("Analytics: damaged stored record skipped");
    }
    // Damaged lines count here but not in `records`, so a batch can have an empty body and still
    // needs acknowledging to get past them.
    ++batch.lines;
    used = newline + 1;
  }
  // More than the longest record without a line end: damage, not a record still being
  // written. Step over it to its line end so it cannot hold back what follows, and so the
  // acknowledged mark stays just after a line, where a restart accepts it.
  if (used == 0 && chunk.size() == wanted) {
    auto lineEnd = findLineEnd(fd, from + chunk.size());
    // The overlong line has no end yet, so the offset stays and a later call tries again.
    if (!lineEnd) return std::nullopt;
    Log::warning("Analytics: damaged stored record skipped");
    batch.lines = 1;
    batch.end = *lineEnd;
    return batch;
  }
  if (used == 0) return std::nullopt;
  batch.end = from + used;
  return batch;
}

bool EventStore::acknowledge(const Batch& batch) {
  std::string mark;
  {
    std::lock_guard lock(mutex_);
    sentOffset_ = batch.end;
    // Subtracts lines, not records, because countLines counted damaged lines too; the minimum
    // keeps the unsigned counter from wrapping below zero.
    unsentRecords_.fetch_sub(std::min(batch.lines, unsentRecords_.load()), std::memory_order_relaxed);
    mark = sentMarkText();
  }
  // Saved after the mutex is released, so appending threads do not wait for the disk. If it fails,
  // the offset in memory has still moved, and a restart would send from the older mark.
  return saveSentMark(mark);
}

std::size_t EventStore::trim(std::size_t maxRecords, std::size_t maxBytes, std::uint64_t sentBytesToCompact) {
  std::lock_guard lock(mutex_);
  if (fd_ < 0) return 0;
  const auto size = fileSize(fd_);
  const auto unsent = unsentRecords_.load(std::memory_order_relaxed);
  const bool overCap = unsent > maxRecords || size - sentOffset_ > maxBytes;
  if (!overCap && sentOffset_ <= sentBytesToCompact) return 0;

  std::string kept;
  if (overCap) {
    // Takes the later of the sent offset and the last maxBytes: with size 1000, offset 200 and
    // maxBytes 300, reading starts at 700.
    auto from = std::max<std::uint64_t>(sentOffset_, size > maxBytes ? size - maxBytes : 0);
    kept = readRange(fd_, from, size);
    // Starting inside a record: that record goes too.
    if (from > sentOffset_ && readRange(fd_, from - 1, from) != "\n") {
      auto newline = kept.find('\n');
      kept.erase(0, newline == std::string::npos ? kept.size() : newline + 1);
    }
    std::size_t lines = static_cast<std::size_t>(std::count(kept.begin(), kept.end(), '\n'));
    std::size_t cut = 0;
    // Each round moves `cut` past one more of the oldest lines: with 5 lines and maxRecords 3 it
    // runs twice and ends just after the second line end.
    for (; lines > maxRecords; --lines) cut = kept.find('\n', cut) + 1;
    kept.erase(0, cut);
  } else {
    kept = readRange(fd_, sentOffset_, size);
  }
  const auto keptRecords = static_cast<std::size_t>(std::count(kept.begin(), kept.end(), '\n'));

  if (auto error = writeFileAtomic(eventsPath(), kept)) {
    Log::warning("Could not trim the analytics event file: " + *error);
    return 0;
  }
  // The rewrite put a new file under this name, so the store must switch to a descriptor of that
  // file. The mutex is held throughout, so no append lands in the old one.
  int fd = ::open(eventsPath().c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    // The old descriptor now points at a removed file; appends would vanish.
    Log::error("Could not reopen the analytics event file: " + std::string(std::strerror(errno)));
    ::close(fd_);
    // Marks the store as closed, so the next append opens it again and reloads offset and count.
    fd_ = -1;
    return 0;
  }
  ::close(fd_);
  fd_ = fd;
  fileId_ = fileInode(fd);
  sentOffset_ = 0;
  unsentRecords_.store(keptRecords, std::memory_order_relaxed);
  saveSentMark(sentMarkText());
  // Compacting alone keeps all the unsent lines and gives 0; 10 unsent with 7 kept gives 3.
  return unsent > keptRecords ? unsent - keptRecords : 0;
}

}  // namespace ct
