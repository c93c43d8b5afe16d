#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ct {

// Replaces `path` with `bytes` so that a crash at any moment leaves either the old
// file or the new one: temporary file in the same folder, fsync, rename, fsync of the folder.
// Returns an error text, or nothing on success. A symbolic link at `path` is replaced,
// never followed.
std::optional<std::string> writeFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// Writes all of `bytes` to the open descriptor, carrying on after an interruption; false
// when a write fails or takes nothing.
bool writeAll(int fd, std::string_view bytes);

// Reads a whole regular file of at most `maxBytes`; nothing when missing, unreadable, larger
// or not a regular file (a folder, a pipe, a device).
std::optional<std::string> readFileBounded(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace ct
