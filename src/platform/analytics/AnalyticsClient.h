#pragma once
#include <filesystem>
#include <memory>

#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/AnalyticsSettings.h"

namespace ct {

class EventStore;
class EventSender;
class TaskThread;

// The desktop analytics client. Every event is appended to "analytics/events.jsonl" in the
// data folder before the call returns; a background sender delivers them to the collector
// when one is set. The dependency check opens the event store: a store that cannot be
// opened or written gives UnavailablePermission (access denied, read-only), UnavailableMissing
// (the folder cannot exist where the data folder says) or UnavailableOther.
class AnalyticsClient final : public AnalyticsService {
 public:
  explicit AnalyticsClient(AnalyticsSettings settings);
  ~AnalyticsClient() override;
  AnalyticsClient(const AnalyticsClient&) = delete;
  AnalyticsClient& operator=(const AnalyticsClient&) = delete;

  void checkDependencies(DependencyContinuation continuation) override;
  void logEvent(std::string_view name) override;
  void logEvent(std::string_view name, std::string_view parameter, std::string_view value) override;
  void logEvent(std::string_view name, std::string_view parameter, std::int64_t value) override;
  void logEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
  void setCurrentScreen(std::string_view screenName, std::optional<std::string_view> screenClass) override;

  // Stored events the collector has not acknowledged.
  std::size_t unsentEvents() const;
  // Asks the sender for a pass now (trim, upload) rather than at its next interval.
  void wakeSender();

  static std::filesystem::path eventsPath(const std::filesystem::path& dataDir);
  static DependencyStatus statusForStoreError(int error);

 private:
  void store(const std::string& line);

  std::unique_ptr<EventStore> store_;
  std::unique_ptr<EventSender> sender_;
  // Declared last: destroyed first, so a queued check still finds the store.
  std::unique_ptr<TaskThread> checks_;
};

}  // namespace ct
