#pragma once
#include <iosfwd>

#include "app/cli/Options.h"

namespace ct::cli {

// `replay FILE`: plays a recorded run again without drawing, from its seed, clocks, frame
// lengths and inputs, and prints the result it reaches beside the recorded one. 0 when they
// match, 1 when they differ, 2 when the file is refused or cannot be read.
int replayRun(const Options& options, std::ostream& out, std::ostream& errors);

}  // namespace ct::cli
