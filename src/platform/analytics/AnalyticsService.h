#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/analytics/DependencyStatus.h"

namespace ct {

// The service's predefined parameter for a level name.
inline constexpr std::string_view kParameterLevelName = "level_name";

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, std::int64_t> value;
};

// What the game's event log needs of the analytics service. Every call may come from any
// thread and returns at once; none reports a result.
class AnalyticsService {
 public:
  using DependencyContinuation = std::function<void(DependencyStatus)>;

  virtual ~AnalyticsService() = default;

  // Checks (and, where it can, repairs) what the service needs; `continuation` runs once,
  // on a worker thread, with the outcome, before the service is destroyed.
  virtual void checkDependencies(DependencyContinuation continuation) = 0;

  virtual void logEvent(std::string_view name) = 0;
  virtual void logEvent(std::string_view name, std::string_view parameter, std::string_view value) = 0;
  virtual void logEvent(std::string_view name, std::string_view parameter, std::int64_t value) = 0;
  virtual void logEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;

  virtual void setCurrentScreen(std::string_view screenName, std::optional<std::string_view> screenClass) = 0;
};

}  // namespace ct
