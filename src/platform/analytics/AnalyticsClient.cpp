/*
 * Turns analytics calls into JSON lines and appends them to the event store on the calling thread.
 * Two helpers share that store: the sender, which uploads and trims, and a task thread, which
 * opens it for the dependency check. Both use the store without owning it, so they must be gone
 * before it is.
 */
#include "platform/analytics/AnalyticsClient.h"

#include <cerrno>

#include "platform/analytics/EventLine.h"
#include "platform/analytics/EventSender.h"
#include "platform/analytics/EventStore.h"
#include "platform/analytics/TaskThread.h"

namespace ct {
namespace {
auto now() { return std::chrono::system_clock::now(); }
}  // namespace

AnalyticsClient::AnalyticsClient(AnalyticsSettings settings)
    : store_(std::make_unique<EventStore>(settings.dataDir / "analytics")),
      sender_(std::make_unique<EventSender>(*store_, settings)),
      checks_(std::make_unique<TaskThread>()) {}

AnalyticsClient::~AnalyticsClient() {
  // Queued checks use store_ through this, and the sender holds a reference to it, so both are
  // released before the members are destroyed.
  checks_.reset();
  sender_.reset();
}

std::filesystem::path AnalyticsClient::eventsPath(const std::filesystem::path& dataDir) {
  // Repeats the folder given to EventStore in the constructor; change the two together.
  return dataDir / "analytics" / "events.jsonl";
}

DependencyStatus AnalyticsClient::statusForStoreError(int error) {
  // Takes an errno value, 0 meaning success. A read-only file system (EROFS) gives
  // UnavailablePermission, while a full disk (ENOSPC) falls through to UnavailableOther.
  switch (error) {
    case 0: return DependencyStatus::Available;
    case EACCES:
    case EPERM:
    case EROFS: return DependencyStatus::UnavailablePermission;
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return DependencyStatus::UnavailableMissing;
    default: return DependencyStatus::UnavailableOther;
  }
}

void AnalyticsClient::checkDependencies(DependencyContinuation continuation) {
  checks_->post([this, continuation = std::move(continuation)] {
    // The store is opened even when the continuation is empty.
    auto status = statusForStoreError(store_->open());
    if (continuation) continuation(status);
  });
}

void AnalyticsClient::store(const std::string& line) { store_->append(line); }

// The time is taken when the event is logged, so a delayed upload does not shift it.
void AnalyticsClient::logEvent(std::string_view name) { store(event_line::event(now(), name, {})); }

void AnalyticsClient::logEvent(std::string_view name, std::string_view parameter, std::string_view value) {
  const AnalyticsParameter parameters[] = {{std::string(parameter), std::string(value)}};
  store(event_line::event(now(), name, parameters));
}

void AnalyticsClient::logEvent(std::string_view name, std::string_view parameter, std::int64_t value) {
  const AnalyticsParameter parameters[] = {{std::string(parameter), value}};
  store(event_line::event(now(), name, parameters));
}

void AnalyticsClient::logEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
  store(event_line::event(now(), name, parameters));
}

void AnalyticsClient::setCurrentScreen(std::string_view screenName, std::optional<std::string_view> screenClass) {
  store(event_line::screen(now(), screenName, screenClass));
}

std::size_t AnalyticsClient::unsentEvents() const { return store_->unsentRecords(); }

void AnalyticsClient::wakeSender() { sender_->wake(); }

}  // namespace ct
