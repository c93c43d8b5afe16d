/*
 * Replaces files whole and reads them back within a size limit, on plain POSIX calls. A save
 * writes a hidden temporary file beside the target, syncs it and renames it into place; a failure
 * on the way removes that file and returns the error text. Reading refuses what is not a regular
 * file.
 */
#include "runtime/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace ct {
namespace {

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // a write of nothing would loop for ever
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::optional<std::string> writeFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  // The temporary file has to share the target's folder, since rename works only within one file
  // system; a bare file name has an empty parent, hence ".".
  const auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  std::string stem = ".";
  stem.append(path.filename().string()).append(".tmp.").append(std::to_string(::getpid())).append(".");
  // A process killed mid-save strands its temporary file, and a later process may get the
  // same id; step past such names instead of failing (bounded).
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
    temp = folder / (stem + std::to_string(counter++));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    // Only a taken name is worth another try; a missing folder would fail 64 times alike.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return errnoText("create temporary file");
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
    // Taken before close and unlink, which may overwrite errno.
    auto error = errnoText("write temporary file");
    ::close(fd);
    ::unlink(temp.c_str());
    return error;
  }
  if (::close(fd) != 0) {
    auto error = errnoText("close temporary file");
    ::unlink(temp.c_str());
    return error;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    auto error = errnoText("rename");
    ::unlink(temp.c_str());
    return error;
  }
  // Syncing the folder makes the rename itself last through a power cut. A failure here goes
  // unreported, as the new file is already in place.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return std::nullopt;
}

std::optional<std::string> readFileBounded(const std::filesystem::path& path, std::size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer before the type check below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // The file may grow after fstat: with a limit of 100, one that measured 90 and now yields 120
    // bytes is refused here.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      return std::nullopt;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

}  // namespace ct
