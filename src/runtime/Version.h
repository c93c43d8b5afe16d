#pragma once
#include <string>

namespace ct {

// The project's version ("0.1").
const char* versionNumber();
// `git describe` of the checkout it was built from, or empty.
const char* versionDescribed();
// "Courier Town 0.1", with " (DESCRIBED)" when built from a checkout.
std::string versionLine();

}  // namespace ct
