/*
 * Keeps decoded promotion pictures in memory up to a byte limit and gets new ones from decodes and
 * saves. fetch and save hand their work to the reader and writer, which share one worker; the
 * completions shelve the picture before they tell the callers. The list, its name index and the
 * byte total describe the same shelf and have to change together. Callbacks hold weak pointers, so
 * the object must be owned by a shared_ptr.
 */
#include "game/promo/PromoPictures.h"

#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/PrintableText.h"

namespace ct::promo {
namespace {

std::size_t bytesOf(const SpriteRef& sprite) { return sprite && sprite->picture ? sprite->picture->rgba.size() : 0; }

SpriteRef spriteOf(const std::string& name, std::shared_ptr<const Picture> picture) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->picture = std::move(picture);
  return sprite;
}

}  // namespace

PromoPictures& PromoPictures::of(Engine& engine) {
  auto& services = engine.services();
  if (auto* pictures = services.get<PromoPictures>()) return *pictures;
  auto made = std::make_shared<PromoPictures>(PictureCache(PictureCache::folderIn(engine.application().persistentDataPath)),
                                              engine.mainLoop());
  services.set<PromoPictures>(made);
  return *made;
}

// The worker is the first member: it goes last, after finishing what was queued, and the
// completions it posts find this object gone and do nothing.
PromoPictures::PromoPictures(PictureCache cache, MainLoopQueue& queue)
    : cache_(cache), writer_(cache, worker_, queue, kDisplayBox), reader_(cache, worker_, queue, kDisplayBox) {}

PromoPictures::~PromoPictures() = default;

SpriteRef PromoPictures::find(const std::string& name) {
  auto it = onShelf_.find(name);
  if (it == onShelf_.end()) return nullptr;
  // Splicing moves the node without copying it, so the iterator kept in the index stays valid.
  shelf_.splice(shelf_.begin(), shelf_, it->second);
  return it->second->second;
}

// The name is checked first, so a refused one never reaches the file lookup.
bool PromoPictures::cached(const std::string& name) const { return isSafeCacheName(name) && cache_.exists(name); }

void PromoPictures::fetch(const std::string& name, std::function<void(SpriteRef)> then) {
  auto [waiting, first] = decoding_.try_emplace(name);
  if (then) waiting->second.push_back(std::move(then));
  // Later askers for a name still decoding only join its waiting list; an empty callback still
  // starts the first decode.
  if (!first) return;
  std::weak_ptr<PromoPictures> self = weak_from_this();
  reader_.load(name, [self, name](std::shared_ptr<const Picture> picture, std::string error) {
    auto pictures = self.lock();
    if (!pictures) return;
    SpriteRef sprite;
    if (picture) {
      sprite = spriteOf(name, std::move(picture));
      pictures->shelve(name, sprite);
    } else {
      Log::info(printable(name + ": " + error));
    }
    // The list is taken out before the waiters run, so one that fetches the same name again starts
    // a new decode and does not alter the list being walked.
    auto node = pictures->decoding_.extract(name);
    for (auto& waiter : node.mapped()) waiter(sprite);
  });
}

void PromoPictures::save(std::string name, std::shared_ptr<const Picture> picture, std::function<void(bool)> then) {
  std::weak_ptr<PromoPictures> self = weak_from_this();
  writer_.save(name, std::move(picture),
               [self, name, then = std::move(then)](std::optional<std::string> error, std::shared_ptr<const Picture> saved) {
                 auto pictures = self.lock();
                 if (!pictures) return;
                 if (error) Log::warning(printable(name + ": " + *error));
                 // Shelved before the caller is told, so a find from inside its callback can
                 // already return the sprite.
                 if (saved) pictures->shelve(name, spriteOf(name, std::move(saved)));
                 if (then) then(!error);
               });
}

void PromoPictures::shelve(const std::string& name, SpriteRef sprite) {
  if (auto it = onShelf_.find(name); it != onShelf_.end()) {
    shelfBytes_ -= bytesOf(it->second->second);
    // The index entry holds the iterator to this node, so the node goes first and the entry after
    // it.
    shelf_.erase(it->second);
    onShelf_.erase(it);
  }
  shelfBytes_ += bytesOf(sprite);
  shelf_.emplace_front(name, std::move(sprite));
  onShelf_[name] = shelf_.begin();
  // The oldest go first; the newest stays even when it alone is over the bound.
  while (shelfBytes_ > kShelfBytes && shelf_.size() > 1) {
    // At four bytes a pixel a 1280x720 picture takes 3,686,400 bytes, so 18 of them fit and a 19th
    // pushes out the oldest.
    shelfBytes_ -= bytesOf(shelf_.back().second);
    // The key is read from the last node, so this has to come before pop_back.
    onShelf_.erase(shelf_.back().first);
    shelf_.pop_back();
  }
}

}  // namespace ct::promo
