#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ui/Sprite.h"

namespace ct {

class Engine;
struct Picture;
struct WebResponse;

// The promotion pictures both promotion components keep in the data folder's picture cache.
// Nothing here decodes, encodes or writes a picture on the main loop.
namespace promo {

// The file name a picture link is kept under: the piece after its last "/" (the whole link
// when it has none).
std::string fileNameOf(std::string_view link);
// A cached picture as a displayable sprite, when it is decoded already. Otherwise, when a file
// of that name is cached, it is decoded off the main loop and `later` (if any) gets it on the
// main loop, or none when it could not be decoded; the call itself returns none.
SpriteRef LoadSprite(Engine& engine, const std::string& name, std::function<void(SpriteRef)> later = {});
// Writes the picture as PNG under `imgname` off the main loop, scaled down to the largest size
// it is shown at; `done` gets true on the main loop once the file is there. A refused name or
// a failed write is logged and gives false.
void SaveTexture(Engine& engine, std::shared_ptr<const Picture> texture, const std::string& imgname,
                 std::function<void(bool)> done);

// Downloads every link in order, one at a time, each request sent when the one before has
// finished (on the main loop). A position whose saved "<nameKey>n" is empty or missing gets
// its picture written and, once it is written, its name saved; a failed download is logged
// with its error text and the pass goes on. Pictures already cached under a saved name are
// decoded off the main loop as the pass starts, so they are ready to show. The pass runs
// until its last download, save and decode are done. Letting go of the pass stops it.
class DownloadPass : public std::enable_shared_from_this<DownloadPass> {
 public:
  static std::shared_ptr<DownloadPass> start(Engine& engine, std::vector<std::string> links, std::string nameKey);
  ~DownloadPass();
  DownloadPass(const DownloadPass&) = delete;
  DownloadPass& operator=(const DownloadPass&) = delete;
  bool finished() const { return finished_; }

 private:
  DownloadPass(Engine& engine, std::vector<std::string> links, std::string nameKey);
  void prepare();
  void next();
  void keep(std::size_t n, WebResponse& response);
  void settle();
  Engine& engine_;
  std::vector<std::string> links_;
  std::string nameKey_;
  std::size_t position_ = 0;
  int working_ = 0;  // saves and decodes not back yet
  bool downloaded_ = false;
  bool finished_ = false;
};
// Download passes under way (finished or dropped ones do not count).
int passesRunning();

}  // namespace promo
}  // namespace ct
