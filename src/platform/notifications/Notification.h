#pragma once
#include <chrono>
#include <string>

namespace ct {

// What the game asks for: shown `delay` after the call.
struct NotificationRequest {
  std::string id;
  std::string title;
  std::string text;
  std::chrono::seconds delay{0};
  std::string smallIcon;
  std::string largeIcon;
  std::string customData;
};

// What is kept: the same, with the absolute time it is due.
struct PendingNotification {
  std::string id;
  std::string title;
  std::string text;
  std::chrono::system_clock::time_point fireTime;
  std::string smallIcon;
  std::string largeIcon;
  std::string customData;

  bool operator==(const PendingNotification&) const = default;
};

// The local-notification service as the game sees it.
class NotificationScheduler {
 public:
  virtual ~NotificationScheduler() = default;
  // Replaces a pending notification with the same id. False when it could not be kept.
  virtual bool schedule(const NotificationRequest& request) = 0;
  virtual bool cancelAll() = 0;
};

}  // namespace ct
