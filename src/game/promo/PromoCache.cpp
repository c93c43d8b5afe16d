/*
 * Downloads promotion pictures one after the other and passes them to PromoPictures for saving and
 * decoding. In a pass, prepare queues decodes of pictures cached earlier, then next sends a
 * request whose answer goes through keep before the following link is tried. working_ counts saves
 * and decodes still out, and settle ends the pass once the downloads are over and that count is 0.
 * The counters have no lock: they rely on callbacks arriving on the main loop.
 */
#include "game/promo/PromoCache.h"

#include <memory>

#include "game/promo/PromoPictures.h"
#include "platform/http/WebClient.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/PrintableText.h"
#include "runtime/SavedSettings.h"

namespace ct::promo {
namespace {
// Raised by the constructor and lowered once per pass, by settle or, for a pass dropped early, by
// the destructor.
int running = 0;
}  // namespace

std::string fileNameOf(std::string_view link) {
  // "img/car.png" gives "car.png", and a link ending in "/" gives an empty name.
  const auto slash = link.rfind('/');
  return std::string(slash == std::string_view::npos ? link : link.substr(slash + 1));
}

SpriteRef LoadSprite(Engine& engine, const std::string& name, std::function<void(SpriteRef)> later) {
  auto& pictures = PromoPictures::of(engine);
  if (auto sprite = pictures.find(name)) return sprite;
  // This is the one case in which later is used: it is not called when the sprite is returned
  // directly or when no file is cached.
  if (pictures.cached(name)) pictures.fetch(name, std::move(later));
  return nullptr;
}

void SaveTexture(Engine& engine, std::shared_ptr<const Picture> texture, const std::string& imgname,
                 std::function<void(bool)> done) {
  Log::info(printable(imgname));
  PromoPictures::of(engine).save(imgname, std::move(texture), std::move(done));
}

int passesRunning() { return running; }

DownloadPass::DownloadPass(Engine& engine, std::vector<std::string> links, std::string nameKey)
    : engine_(engine), links_(std::move(links)), nameKey_(std::move(nameKey)) {
  ++running;
}

DownloadPass::~DownloadPass() {
  if (!finished_) --running;
}

std::shared_ptr<DownloadPass> DownloadPass::start(Engine& engine, std::vector<std::string> links, std::string nameKey) {
  auto pass = std::shared_ptr<DownloadPass>(new DownloadPass(engine, std::move(links), std::move(nameKey)));
  // Decodes are counted before next runs, because next settles at once when there is no client or
  // no link and would otherwise end the pass too early.
  pass->prepare();
  pass->next();
  return pass;
}

// The pictures cached by earlier runs, decoded while the downloads go on.
void DownloadPass::prepare() {
  auto& settings = engine_.settings();
  auto& pictures = PromoPictures::of(engine_);
  std::weak_ptr<DownloadPass> self = weak_from_this();
  for (std::size_t n = 0; n < links_.size(); ++n) {
    const std::string name = settings.GetString(nameKey_ + std::to_string(n));
    if (name.empty() || pictures.find(name) || !pictures.cached(name)) continue;
    ++working_;
    // The sprite is ignored here since fetch has already shelved it; the weak pointer keeps a
    // decode from holding a dropped pass alive.
    pictures.fetch(name, [self](SpriteRef) {
      if (auto pass = self.lock()) {
        --pass->working_;
        pass->settle();
      }
    });
  }
}

void DownloadPass::next() {
  auto* client = engine_.services().get<WebClient>();
  if (!client || position_ >= links_.size()) {
    downloaded_ = true;
    settle();
    return;
  }
  std::weak_ptr<DownloadPass> self = weak_from_this();
  client->getPicture(links_[position_], guardedBy(self, [this](WebResponse response) {
                       keep(position_, response);
                       // Moves on only after keep has used the position, and also after a failed
                       // download, so one bad link does not stop the rest.
                       ++position_;
                       next();
                     }));
}

// One finished download of the pass.
void DownloadPass::keep(std::size_t n, WebResponse& response) {
  if (!response.ok()) {
    Log::info(printable(response.error));
    return;
  }
  const std::string key = nameKey_ + std::to_string(n);
  // A position that already has a saved name keeps it, and the downloaded picture is discarded.
  if (!engine_.settings().GetString(key).empty() || !response.picture) return;
  const std::string& link = links_[n];
  const std::string name = fileNameOf(link);
  // The name comes from a link: one the cache could not keep is skipped, not saved.
  if (!isSafeCacheName(name)) {
    Log::info("Promotion picture " + std::to_string(n) + " skipped: no usable file name in \"" + printable(link) + "\"");
    return;
  }
  ++working_;
  std::weak_ptr<DownloadPass> self = weak_from_this();
  Engine& engine = engine_;
  // The name is saved once the file is there: a name never points at a picture not written.
  SaveTexture(engine_, std::make_shared<const Picture>(std::move(*response.picture)), name,
              [self, &engine, key, name](bool saved) {
                // Done before looking for the pass, so a finished file gets its name saved even
                // when the pass was let go meanwhile.
                if (saved) engine.settings().SetString(key, name);
                if (auto pass = self.lock()) {
                  --pass->working_;
                  pass->settle();
                }
              });
}

void DownloadPass::settle() {
  // working_ can reach 0 between two downloads, hence the test of downloaded_; finished_ keeps
  // running from being lowered twice.
  if (finished_ || !downloaded_ || working_ > 0) return;
  finished_ = true;
  --running;
}

}  // namespace ct::promo
