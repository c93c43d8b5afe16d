#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace ct::cli {

// Reads a script a line at a time from a regular file, a line at most kMaxLine bytes
// (its end of line aside), so a huge line is refused before it is read whole. A UTF-8
// byte-order mark at the start of the file is skipped.
class ScriptLines {
 public:
  static constexpr std::size_t kMaxLine = 64 * 1024;
  enum class Next { Line, End, TooLong, Failed };

  // Anything but a regular file that opens for reading (a folder, a FIFO, a device) fails.
  bool open(const std::filesystem::path& path);
  ~ScriptLines();

  Next next(std::string& line);

 private:
  bool fill();

  int fd_ = -1;
  char buffer_[16384];
  std::size_t begin_ = 0, end_ = 0;
  bool first_ = true;
};

}  // namespace ct::cli
