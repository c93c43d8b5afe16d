/*
 * Keeps the pending notifications in a tab-separated text file and holds no copy of them in
 * memory. Scheduling loads the file, changes the list and writes it back whole, cancelling writes
 * an empty list, and reading loads and sorts. Each of these holds mutex_ while it works on the
 * file, so calls on one object cannot lose each other's changes. load and store expect the lock to
 * be held and put their messages into a DeferredLog. parseLine and store must agree on the order
 * of the fields.
 */
#include "platform/notifications/LocalNotifications.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <ostream>
#include <system_error>

#include "runtime/AtomicFile.h"
#include "runtime/Log.h"
#include "runtime/PrintableText.h"

namespace ct {
namespace {

constexpr std::string_view kHeader = "courier-notifications 1";
constexpr std::size_t kFields = 7;
// Leaves room for the fullest schedule: 64 entries of six 4096-byte fields, each byte doubled by
// escaping, take 3145728 bytes of the 4194304, plus times and separators.
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
// Keeps the sum of clock and delay in range; a delay near seconds::max() would overflow in the
// clock's finer ticks.
constexpr auto kMaxDelay = std::chrono::hours(24 * 366 * 10);
// The latest fire time the clock can hold; a later stored one would overflow on reading.
constexpr long long kMaxFireSeconds =
    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::duration::max()).count();

}  // namespace

// Lines written while the schedule's lock is held, sent to the debug log once it is
// released (declared before the lock, so it goes after it): a log sink that comes back
// here must not find the lock taken.
class LocalNotifications::DeferredLog {
 public:
  DeferredLog() = default;
  DeferredLog(const DeferredLog&) = delete;
  DeferredLog& operator=(const DeferredLog&) = delete;
  ~DeferredLog() {
    for (auto& [level, line] : lines_) Log::write(level, line);
  }
  void add(LogLevel level, std::string line) { lines_.emplace_back(level, std::move(line)); }

 private:
  std::vector<std::pair<LogLevel, std::string>> lines_;
};

namespace {

// Leaves no raw tab or newline in a field, so these can only be separators. The backslash is
// doubled too, or a text with a backslash and a t would be read back as a tab.
void appendEscaped(std::string& out, std::string_view field) {
  for (char c : field) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

std::optional<std::string> unescape(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    if (++i == field.size()) return std::nullopt;
    switch (field[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

// Returns views into the caller's text, which must outlive them. Empty parts are kept, so n
// separators give n + 1 parts, even for an empty line; parseLine relies on that to count empty
// fields.
std::vector<std::string_view> split(std::string_view line, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    auto at = line.find(separator);
    parts.push_back(line.substr(0, at));
    if (at == std::string_view::npos) return parts;
    line.remove_prefix(at + 1);
  }
}

std::optional<PendingNotification> parseLine(std::string_view line) {
  auto parts = split(line, '\t');
  if (parts.size() != kFields) return std::nullopt;
  long long seconds = 0;
  auto [end, ec] = std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), seconds);
  // from_chars stops at the first odd character without an error, so 12x would pass as 12 if the
  // end were not compared.
  if (ec != std::errc() || end != parts[0].data() + parts[0].size()) return std::nullopt;
  if (seconds < 0 || seconds > kMaxFireSeconds) return std::nullopt;
  std::optional<std::string> fields[kFields - 1];
  for (std::size_t i = 1; i < kFields; ++i) {
    fields[i - 1] = unescape(parts[i]);
    if (!fields[i - 1]) return std::nullopt;
  }
  PendingNotification entry;
  entry.fireTime = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
  entry.id = *fields[0];
  entry.title = *fields[1];
  entry.text = *fields[2];
  entry.smallIcon = *fields[3];
  entry.largeIcon = *fields[4];
  entry.customData = *fields[5];
  return entry;
}

// Drops the fraction of a second, so an entry reads back with a fire time up to a second earlier
// than computed.
long long epochSeconds(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

std::string utcText(std::chrono::system_clock::time_point t) {
  std::time_t seconds = static_cast<std::time_t>(epochSeconds(t));
  std::tm parts{};
  char text[32] = "?";
  if (::gmtime_r(&seconds, &parts)) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// Stable, so entries due at the same time stay in file order.
void sortByFireTime(std::vector<PendingNotification>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
}

}  // namespace

LocalNotifications::LocalNotifications(std::filesystem::path dataDir, Clock clock)
    : dataDir_(std::move(dataDir)), clock_(std::move(clock)) {
  // Calling an empty std::function in schedule would throw.
  if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
}

std::filesystem::path LocalNotifications::schedulePath(const std::filesystem::path& dataDir) {
  return dataDir / "notifications.tsv";
}

bool LocalNotifications::schedule(const NotificationRequest& request) {
  for (const auto* field : {&request.id, &request.title, &request.text, &request.smallIcon,
                            &request.largeIcon, &request.customData}) {
    if (field->size() > kMaxFieldBytes) {
      Log::warning("Notification not scheduled: a field is longer than 4096 bytes");
      return false;
    }
  }
  if (request.id.empty()) {
    Log::warning("Notification not scheduled: empty id");
    return false;
  }
  auto delay = std::clamp<std::chrono::seconds>(request.delay, std::chrono::seconds(0), kMaxDelay);
  PendingNotification entry{request.id,   request.title, request.text, clock_() + delay, request.smallIcon,
                            request.largeIcon, request.customData};

  DeferredLog log;
  std::lock_guard lock(mutex_);
  auto entries = load(log);
  // Removed before the count is checked, so with 64 pending a known id can still be replaced (63
  // left, then 64) while a new one is refused.
  std::erase_if(entries, [&](const auto& e) { return e.id == request.id; });
  if (entries.size() >= kMaxPending) {
    log.add(LogLevel::Warning, "Notification not scheduled: " + std::to_string(kMaxPending) + " already pending");
    return false;
  }
  entries.push_back(std::move(entry));
  return store(entries, log);
}

bool LocalNotifications::cancelAll() {
  DeferredLog log;
  std::lock_guard lock(mutex_);
  return store({}, log);
}

std::vector<PendingNotification> LocalNotifications::pending() const {
  DeferredLog log;
  std::lock_guard lock(mutex_);
  auto entries = load(log);
  sortByFireTime(entries);
  return entries;
}

// Returns what can be read: no bytes or a wrong header give an empty list, and a damaged line
// costs only itself. What is skipped here is gone from the file after the next successful
// schedule.
std::vector<PendingNotification> LocalNotifications::load(DeferredLog& log) const {
  std::vector<PendingNotification> entries;
  auto bytes = readFileBounded(schedulePath(dataDir_), kMaxFileBytes);
  if (!bytes) return entries;
  auto lines = split(*bytes, '\n');
  if (lines.empty() || lines.front() != kHeader) {
    log.add(LogLevel::Warning, "Notification schedule ignored: unknown format");
    return entries;
  }
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // The newline after the last entry makes split return an empty last part; it must be skipped
    // before the limit check, or a full schedule of 64 would log a warning.
    if (lines[i].empty()) continue;
    if (entries.size() == kMaxPending) {
      log.add(LogLevel::Warning, "Notification schedule: entries past the limit ignored");
      break;
    }
    if (auto entry = parseLine(lines[i]))
      entries.push_back(std::move(*entry));
    else
      log.add(LogLevel::Warning, "Notification schedule: damaged line " + std::to_string(i + 1) + " ignored");
  }
  return entries;
}

bool LocalNotifications::store(const std::vector<PendingNotification>& entries, DeferredLog& log) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  std::string bytes(kHeader);
  bytes += '\n';
  for (const auto& e : entries) {
    bytes += std::to_string(epochSeconds(e.fireTime));
    for (const auto* field : {&e.id, &e.title, &e.text, &e.smallIcon, &e.largeIcon, &e.customData}) {
      bytes += '\t';
      appendEscaped(bytes, *field);
    }
    bytes += '\n';
  }
  if (auto error = writeFileAtomic(schedulePath(dataDir_), bytes)) {
    log.add(LogLevel::Error, "Could not save the notification schedule: " + *error);
    return false;
  }
  return true;
}

void printNotifications(const std::filesystem::path& dataDir, std::ostream& out) {
  // pending() returns by value, so the loop keeps the list alive after the temporary
  // LocalNotifications is gone; a reference into the object would dangle.
  for (const auto& e : LocalNotifications(dataDir).pending()) {
    std::string line = utcText(e.fireTime);
    for (const auto* field : {&e.id, &e.title, &e.text, &e.smallIcon, &e.largeIcon, &e.customData}) {
      line += '\t';
      appendPrintable(line, *field);
    }
    out << line << '\n';
  }
}

}  // namespace ct
