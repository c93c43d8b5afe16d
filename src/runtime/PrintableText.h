#pragma once
#include <string>
#include <string_view>

namespace ct {

// Text from outside (a server, a file) shown on a terminal or written as one log line: it
// must not move the cursor, clear the screen, retitle the window or start a line of its own.
// Control bytes, DEL and the UTF-8 form of the C1 controls (U+0080 to U+009F, CSI among them)
// become \xNN, and a backslash becomes \\ so the escapes cannot be forged either.
void appendPrintable(std::string& out, std::string_view text);
std::string printable(std::string_view text);

}  // namespace ct
