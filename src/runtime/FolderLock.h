#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

namespace ct {

// Another process holds the data folder.
class FolderInUse : public std::runtime_error {
 public:
  FolderInUse(const std::string& what, long holder) : std::runtime_error(what), holder_(holder) {}
  long holder() const { return holder_; }  // its process id, 0 when unknown

 private:
  long holder_;
};

// One game per data folder: a lock on a file in it, held while this lives and let go by the
// system when the process ends, however it ends. The file names the holder's process id.
class FolderLock {
 public:
  static constexpr const char* kFileName = "courier-town.lock";

  // Throws FolderInUse naming the holder when another process has the folder.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace ct
