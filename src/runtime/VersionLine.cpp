/*
 * Joins name and version number, adding the description in brackets unless it is empty.
 */
#include "runtime/Version.h"

namespace ct {

std::string versionLine() {
  std::string line = std::string("Courier Town ") + versionNumber();
  if (*versionDescribed()) line += std::string(" (") + versionDescribed() + ")";
  return line;
}

}  // namespace ct
