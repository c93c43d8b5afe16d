#include "game/promo/PromoCache.h"

#include <memory>

#include "platform/http/WebClient.h"
#include "platform/picture/PictureCache.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/PrintableText.h"
#include "runtime/SavedSettings.h"

namespace ct::promo {
namespace {
int running = 0;

// Counts a pass from its start until its routine ends or is stopped.
struct Running {
  Running() { ++running; }
  ~Running() { --running; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
};

PictureCache cacheOf(Engine& engine) {
  return PictureCache(PictureCache::folderIn(engine.application().persistentDataPath));
}
}  // namespace

std::string fileNameOf(std::string_view link) {
  const auto slash = link.rfind('/');
  return std::string(slash == std::string_view::npos ? link : link.substr(slash + 1));
}

SpriteRef LoadSprite(Engine& engine, const std::string& name) {
  auto cache = cacheOf(engine);
  if (!isSafeCacheName(name) || !cache.exists(name)) return nullptr;
  auto decoded = cache.load(name);
  if (!decoded.ok()) {
    Log::info(printable(name + ": " + decoded.error));
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->picture = std::make_shared<const Picture>(std::move(decoded.picture));
  return sprite;
}

void SaveTexture(Engine& engine, const Picture& texture, const std::string& imgname) {
  Log::info(printable(imgname));
  if (auto error = cacheOf(engine).save(imgname, texture)) Log::warning(printable(imgname + ": " + *error));
}

int passesRunning() { return running; }

namespace {

// One finished download of the pass.
void keep(Engine& engine, const WebResponse& response, std::size_t n, const std::string& link,
          const std::string& nameKey) {
  if (!response.ok()) {
    Log::info(printable(response.error));
    return;
  }
  const std::string key = nameKey + std::to_string(n);
  auto& settings = engine.settings();
  if (!settings.GetString(key).empty() || !response.picture) return;
  const std::string name = fileNameOf(link);
  // The name comes from a link: one the cache could not keep is skipped, not saved.
  if (!isSafeCacheName(name)) {
    Log::info("Promotion picture " + std::to_string(n) + " skipped: no usable file name in \"" + printable(link) + "\"");
    return;
  }
  settings.SetString(key, name);
  SaveTexture(engine, *response.picture, name);
}

}  // namespace

DownloadPass::DownloadPass(Engine& engine, std::vector<std::string> links, std::string nameKey)
    : engine_(engine), links_(std::move(links)), nameKey_(std::move(nameKey)) {
  ++running;
}

DownloadPass::~DownloadPass() {
  if (!finished_) --running;
}

std::shared_ptr<DownloadPass> DownloadPass::start(Engine& engine, std::vector<std::string> links, std::string nameKey) {
  auto pass = std::shared_ptr<DownloadPass>(new DownloadPass(engine, std::move(links), std::move(nameKey)));
  pass->next();
  return pass;
}

void DownloadPass::next() {
  auto* client = engine_.services().get<WebClient>();
  if (!client || position_ >= links_.size()) {
    if (!finished_) --running;
    finished_ = true;
    return;
  }
  std::weak_ptr<DownloadPass> self = weak_from_this();
  client->getPicture(links_[position_], guardedBy(self, [this](WebResponse response) {
                       keep(engine_, response, position_, links_[position_], nameKey_);
                       ++position_;
                       next();
                     }));
}

}  // namespace ct::promo
