/*
 * Keeps pictures as PNG files in one folder, checking each name before it becomes part of a path.
 * Saving encodes the whole picture in memory and hands the bytes to an atomic file write. Loading
 * reads the whole file into memory, then lets the decoder apply the limits given at construction.
 * Failures come back as text, and the const methods leave the folder and limits unchanged.
 */
#include "platform/picture/PictureCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/AtomicFile.h"

namespace ct {
namespace {

constexpr std::size_t maxNameBytes = 128;
// An incompressible PNG of the largest accepted picture fits well inside this.
constexpr std::size_t maxCachedFileBytes = 80u * 1024 * 1024;

// O_NOFOLLOW refuses a link as the last path piece; O_NONBLOCK keeps a FIFO from blocking us.
std::optional<std::string> readRegularFileNoFollow(const std::filesystem::path& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  // With O_NOFOLLOW, a link as the last piece fails with ELOOP. Other failures, a missing file and
  // denied permission alike, count as no cached picture.
  if (fd < 0) {
    error = errno == ELOOP ? "cached picture is a symbolic link" : "no cached picture";
    return std::nullopt;
  }
  struct stat info {};
  // The check asks the open descriptor, not the path, so the file examined is the one read even if
  // the name is replaced meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = "cached picture is not a regular file";
    return std::nullopt;
  }
  // Checked before the resize below, so the file's size cannot demand unlimited memory.
  if (static_cast<std::size_t>(info.st_size) > maxCachedFileBytes) {
    ::close(fd);
    error = "cached picture file too large";
    return std::nullopt;
  }
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  // A read may return less than asked, so each one continues at done. A file that shrank since
  // fstat gives 0 and ends the loop short, which the length comparison below turns into an error.
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (done != bytes.size()) {
    error = "cached picture could not be read";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

bool isSafeCacheName(std::string_view name) {
  if (name.empty() || name.size() > maxNameBytes || name == "." || name == "..") return false;
  for (const char c : name) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and be refused as below
    // 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

PictureCache::PictureCache(std::filesystem::path folder, PictureLimits limits)
    : folder_(std::move(folder)), limits_(limits) {}

std::filesystem::path PictureCache::folderIn(const std::filesystem::path& dataFolder) {
  return dataFolder / "pictures";
}

std::optional<std::string> PictureCache::save(std::string_view name, const Picture& picture) const {
  if (!isSafeCacheName(name)) return "unsafe picture file name";
  auto encoded = encodePng(picture);
  if (!encoded.ok()) return encoded.error;
  std::error_code made;
  std::filesystem::create_directories(folder_, made);
  if (made) return "picture folder " + folder_.string() + ": " + made.message();
  return writeFileAtomic(folder_ / std::string(name), encoded.bytes);
}

PictureDecodeResult PictureCache::load(std::string_view name) const {
  PictureDecodeResult result;
  if (!isSafeCacheName(name)) {
    result.error = "unsafe picture file name";
    return result;
  }
  auto bytes = readRegularFileNoFollow(folder_ / std::string(name), result.error);
  if (!bytes) return result;
  return decodePicture(*bytes, limits_);
}

bool PictureCache::exists(std::string_view name) const {
  if (!isSafeCacheName(name)) return false;
  // Only the file type is looked at, so load can still fail on a name reported here.
  struct stat info {};
  return ::lstat((folder_ / std::string(name)).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace ct
