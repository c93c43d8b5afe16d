#pragma once
#include <filesystem>
#include <iosfwd>

namespace ct::cli {

// `settings`: every saved key, sorted, as KEY<TAB>int|float|text<TAB>VALUE, then the wallet.
int printSettings(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& errors);
// `progress`: each progress file of the data folder decoded, or why it fails to load.
int printProgress(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& errors);

}  // namespace ct::cli
