#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ui/Sprite.h"

namespace ct {

class Engine;
struct Picture;

// The promotion pictures both promotion components keep in the data folder's picture cache.
namespace promo {

// The file name a picture link is kept under: the piece after its last "/" (the whole link
// when it has none).
std::string fileNameOf(std::string_view link);
// A cached picture as a displayable sprite, or none when no such file is there.
SpriteRef LoadSprite(Engine& engine, const std::string& name);
// Writes the picture as PNG under `imgname`; a refused name or a failed write is logged.
void SaveTexture(Engine& engine, const Picture& texture, const std::string& imgname);

// Downloads every link in order, one at a time, each request sent when the one before has
// finished (on the main loop). A position whose saved "<nameKey>n" is empty or missing gets
// its name saved and its picture written; a failed download is logged with its error text
// and the pass goes on. Letting go of the pass stops it.
class DownloadPass : public std::enable_shared_from_this<DownloadPass> {
 public:
  static std::shared_ptr<DownloadPass> start(Engine& engine, std::vector<std::string> links, std::string nameKey);
  ~DownloadPass();
  DownloadPass(const DownloadPass&) = delete;
  DownloadPass& operator=(const DownloadPass&) = delete;
  bool finished() const { return finished_; }

 private:
  DownloadPass(Engine& engine, std::vector<std::string> links, std::string nameKey);
  void next();
  Engine& engine_;
  std::vector<std::string> links_;
  std::string nameKey_;
  std::size_t position_ = 0;
  bool finished_ = false;
};
// Download passes under way (finished or dropped ones do not count).
int passesRunning();

}  // namespace promo
}  // namespace ct
