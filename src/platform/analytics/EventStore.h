#pragma once
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace ct {

// The analytics event file "events.jsonl": one record a line, appended by any thread with
// one write(2) on an O_APPEND descriptor before the caller goes on, so a killed process
// loses nothing it returned from. Beside it, "sent.offset" says how far the collector has
// acknowledged: "<inode of events.jsonl> <byte offset>". When the event file is rewritten
// (trimmed) it gets a new inode, so a crash between the rewrite and the new offset reads
// as "nothing of this file sent yet" instead of skipping unsent events.
//
// Appending and opening are thread-safe; reading batches, acknowledging and trimming
// belong to one sender thread.
class EventStore {
 public:
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;

  explicit EventStore(std::filesystem::path folder);
  ~EventStore();
  EventStore(const EventStore&) = delete;
  EventStore& operator=(const EventStore&) = delete;

  // Opens the store, making its folder; 0 or the errno that stopped it. Once open it stays open.
  int open();
  bool isOpen() const;
  // `line` is one whole record ending in '\n'. Opens the store when needed.
  bool append(std::string_view line);

  struct Batch {
    std::string body;         // the records, as stored
    std::size_t records = 0;  // lines in `body`
    std::size_t lines = 0;    // lines consumed, damaged ones included
    std::uint64_t end = 0;    // offset just after the batch
  };
  // The next records after the acknowledged mark, at most `maxRecords` and `maxBytes`.
  std::optional<Batch> nextBatch(std::size_t maxRecords, std::size_t maxBytes);
  // Moves the acknowledged mark past `batch` and keeps it on disk.
  bool acknowledge(const Batch& batch);

  // Keeps at most `maxRecords` unacknowledged records and `maxBytes` of them, dropping the
  // oldest, and rewrites the file without its acknowledged part when that part is larger
  // than `sentBytesToCompact`. Returns how many unacknowledged records were dropped.
  std::size_t trim(std::size_t maxRecords, std::size_t maxBytes, std::uint64_t sentBytesToCompact);

  // Records stored and not yet acknowledged.
  std::size_t unsentRecords() const { return unsentRecords_.load(std::memory_order_relaxed); }

  std::filesystem::path eventsPath() const { return folder_ / "events.jsonl"; }
  std::filesystem::path offsetPath() const { return folder_ / "sent.offset"; }

 private:
  int openLocked();
  void loadSentMark(std::uint64_t size);
  std::string sentMarkText() const;
  bool saveSentMark(const std::string& text);
  std::size_t countLines(std::uint64_t from, std::uint64_t to) const;
  // After a short write: takes the `written` bytes of the cut record back off the file.
  void dropPartialRecord(std::uint64_t written);
  // 0 once the file again ends at a line end, or the errno that stopped it.
  int endOpenLine();

  const std::filesystem::path folder_;
  mutable std::mutex mutex_;  // guards everything below; file reads run outside it
  int fd_ = -1;
  bool appendFailureLogged_ = false;
  bool openLine_ = false;  // the file ends inside a record that could be neither removed nor ended
  ino_t fileId_ = 0;
  std::uint64_t sentOffset_ = 0;
  std::atomic<std::size_t> unsentRecords_{0};
};

}  // namespace ct
