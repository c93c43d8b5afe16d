#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/notifications/Notification.h"

namespace ct {

// The desktop's notification service: the pending schedule is a small text file in the
// data folder, replaced atomically on every change, so it survives a restart or a kill.
class LocalNotifications final : public NotificationScheduler {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  static constexpr std::size_t kMaxPending = 64;
  static constexpr std::size_t kMaxFieldBytes = 4096;

  explicit LocalNotifications(std::filesystem::path dataDir, Clock clock = {});

  bool schedule(const NotificationRequest& request) override;
  bool cancelAll() override;

  // Pending notifications, soonest first.
  std::vector<PendingNotification> pending() const;

  static std::filesystem::path schedulePath(const std::filesystem::path& dataDir);

 private:
  class DeferredLog;
  std::vector<PendingNotification> load(DeferredLog& log) const;
  bool store(const std::vector<PendingNotification>& entries, DeferredLog& log);

  std::filesystem::path dataDir_;
  Clock clock_;
  mutable std::mutex mutex_;
};

// One line per pending notification, soonest first:
// fire time (UTC), id, title, text, small icon, large icon, custom data, tab-separated.
// A backslash is listed as "\\", control bytes, DEL and UTF-8 C1 controls as "\xNN".
void printNotifications(const std::filesystem::path& dataDir, std::ostream& out);

}  // namespace ct
