/*
 * Lists the possible outcomes of the dependency check and gives each a fixed text equal to its
 * enumerator name.
 */
#pragma once
#include <string_view>

namespace ct {

// Outcome of the analytics service's check of what it needs on this device.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};

constexpr std::string_view dependencyStatusName(DependencyStatus status) {
  // There is no default case, so compilers that check enum switches can point out an enumerator
  // added without a name.
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached for a value outside the enumerators, such as one cast from an integer.
  return "UnavailableOther";
}

}  // namespace ct
