#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>

#include "runtime/SavedSettings.h"

namespace ct::cli {

// A saved value as `settings` prints it and `expect-setting` compares it: floats in their
// shortest exact form.
std::string valueText(const SavedSettings::Value& value);

// `settings`: every saved key, sorted, as KEY<TAB>int|float|text<TAB>VALUE, then the wallet.
int printSettings(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& errors);
// `progress`: each progress file of the data folder decoded, or why it fails to load.
int printProgress(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& errors);

}  // namespace ct::cli
