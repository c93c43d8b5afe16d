#include "runtime/FolderLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/Log.h"

namespace ct {

FolderLock::FolderLock(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / kFileName;
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    // Without a lock file (a read-only folder) the settings cannot be written either; the
    // database says so when it opens.
    Log::warning("The data folder cannot be locked: " + file.string() + ": " + std::strerror(errno));
    return;
  }
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd_, F_SETLK, &lock) == 0) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The note is for people looking at the folder; the lock holds without it.
    if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.data(), pid.size(), 0) < 0)
      Log::warning("The data folder's lock file does not name this process: " + file.string());
    return;
  }
  const int error = errno;
  if (error != EACCES && error != EAGAIN) {
    Log::warning("The data folder cannot be locked: " + file.string() + ": " + std::strerror(error));
    return;
  }
  struct flock holder {};
  holder.l_type = F_WRLCK;
  holder.l_whence = SEEK_SET;
  const long pid = ::fcntl(fd_, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK ? holder.l_pid : 0;
  ::close(fd_);
  fd_ = -1;
  throw FolderInUse("the data folder " + folder.string() + " is in use by " +
                        (pid > 0 ? "process " + std::to_string(pid) : std::string("another process")) +
                        "; one game at a time can play on it",
                    pid);
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace ct
