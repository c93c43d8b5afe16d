#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/picture/PictureCodec.h"

namespace ct {

// A cached picture's name must stay one plain entry of the data folder: not empty,
// not "." or "..", at most 128 bytes, and no "/", "\", NUL or other control character.
bool isSafeCacheName(std::string_view name);

// Downloaded pictures kept as PNG files directly inside a folder of their own. Names are
// checked with isSafeCacheName (a refused name is an error, the caller skips it), and
// a symbolic link in the folder is never followed: writing replaces the link itself,
// reading and the existence check treat it as no picture.
class PictureCache {
 public:
  explicit PictureCache(std::filesystem::path folder, PictureLimits limits = {});

  // The game's picture folder, "pictures" in the data folder. The names come from
  // downloaded links, so they never share a folder with the game's own files: a picture
  // called "settings.db" or "Stunt.dat" must not replace the saved settings or progress.
  static std::filesystem::path folderIn(const std::filesystem::path& dataFolder);

  // Encodes as PNG and replaces the file atomically, making the folder when it is missing.
  // Error text, or nothing when written. Blocks for as long as that takes (seconds for a
  // large picture): the main loop saves through a PictureCacheWriter instead.
  std::optional<std::string> save(std::string_view name, const Picture& picture) const;
  // Decodes the cached file (PNG, or JPEG whatever the name says).
  PictureDecodeResult load(std::string_view name) const;
  // A regular file of that name exists (a symbolic link does not count).
  bool exists(std::string_view name) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  PictureLimits limits_;
};

}  // namespace ct
