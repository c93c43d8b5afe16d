#pragma once
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace ct::bench {

// User and system CPU seconds from a /proc stat line (fields 14 and 15, after the name).
inline double cpuSecondsOf(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  const auto close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 2));
  std::string skip;
  for (int i = 3; i < 14; ++i) fields >> skip;
  double user = 0, system = 0;
  fields >> user >> system;
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The whole process: every thread, the rasteriser's among them.
inline double processCpuSeconds() { return cpuSecondsOf("/proc/self/stat"); }
inline double mainThreadCpuSeconds() { return cpuSecondsOf("/proc/self/task/" + std::to_string(getpid()) + "/stat"); }

// The machine's load average over the last minute, to print beside a figure.
inline double loadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = 0;
  in >> load;
  return load;
}

}  // namespace ct::bench
