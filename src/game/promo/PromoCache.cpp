#include "game/promo/PromoCache.h"

#include <memory>

#include "platform/http/WebAwait.h"
#include "platform/picture/PictureCache.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"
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
    Log::info(name + ": " + decoded.error);
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->picture = std::make_shared<const Picture>(std::move(decoded.picture));
  return sprite;
}

void SaveTexture(Engine& engine, const Picture& texture, const std::string& imgname) {
  Log::info(imgname);
  if (auto error = cacheOf(engine).save(imgname, texture)) Log::warning(imgname + ": " + *error);
}

int passesRunning() { return running; }

Routine downloadPass(Engine& engine, std::vector<std::string> links, std::string nameKey) {
  Running counted;
  auto* client = engine.services().get<WebClient>();
  if (!client) co_return;
  for (std::size_t n = 0; n < links.size(); ++n) {
    const std::string link = links[n];
    WebResponse response = co_await fetchPicture(*client, link);
    if (!response.ok()) {
      Log::info(response.error);
      continue;
    }
    const std::string key = nameKey + std::to_string(n);
    auto& settings = engine.settings();
    if (!settings.GetString(key).empty() || !response.picture) continue;
    const std::string name = fileNameOf(link);
    // The name comes from a link: one the cache could not keep is skipped, not saved.
    if (!isSafeCacheName(name)) {
      Log::info("Promotion picture " + std::to_string(n) + " skipped: no usable file name in \"" + link + "\"");
      continue;
    }
    settings.SetString(key, name);
    SaveTexture(engine, *response.picture, name);
  }
}

}  // namespace ct::promo
