#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ct::cli {

// Every debug-log line of the run, kept for the scripts' expect-log and await-log. Started
// before the game's first frame; lines still go on to the sink that was there before.
void startRunLog();
bool runLogContains(std::string_view line);
std::size_t runLogSize();

}  // namespace ct::cli
