#include "app/cli/ScriptLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace ct::cli {

bool ScriptLines::open(const std::filesystem::path& path) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer before the type check.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return false;
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return ::fcntl(fd_, F_SETFL, 0) == 0;
}

ScriptLines::~ScriptLines() {
  if (fd_ >= 0) ::close(fd_);
}

bool ScriptLines::fill() {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
    if (n < 0 && errno == EINTR) continue;
    begin_ = 0;
    end_ = n > 0 ? static_cast<std::size_t>(n) : 0;
    // The first read of a regular file holds its first bytes whole, mark and all.
    if (first_ && std::string_view(buffer_, end_).starts_with("\xEF\xBB\xBF")) begin_ = 3;
    first_ = false;
    return n >= 0;
  }
}

ScriptLines::Next ScriptLines::next(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (begin_ == end_) {
      if (!fill()) return Next::Failed;
      if (end_ == 0) return any ? Next::Line : Next::End;
    }
    any = true;
    const char* from = buffer_ + begin_;
    const auto* newline = static_cast<const char*>(std::memchr(from, '\n', end_ - begin_));
    const std::size_t take = newline ? static_cast<std::size_t>(newline - from) : end_ - begin_;
    if (line.size() + take > kMaxLine) return Next::TooLong;
    line.append(from, take);
    begin_ += take;
    if (newline) {
      ++begin_;
      return Next::Line;
    }
  }
}

}  // namespace ct::cli
