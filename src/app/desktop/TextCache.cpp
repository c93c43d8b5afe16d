#include "app/desktop/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ct::desktop {

TextCache::TextCache() = default;

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) deleteTexture(entry.texture);
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ready_) TTF_Quit();
}

std::filesystem::path TextCache::fontFile(bool bold) {
  std::filesystem::path folder = "/usr/share/fonts/truetype/dejavu";
  if (const char* dir = std::getenv("COURIER_FONT_DIR"); dir && *dir) folder = dir;
  return folder / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

bool TextCache::init(std::string& error) {
  if (!ready_) {
    if (TTF_Init() != 0) {
      error = std::string("SDL_ttf: ") + TTF_GetError();
      return false;
    }
    ready_ = true;
  }
  for (bool bold : {false, true})
    if (!font(24, bold)) {
      error = "font " + fontFile(bold).string() + " cannot be opened: " + TTF_GetError();
      return false;
    }
  return true;
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = ready_ ? TTF_OpenFont(fontFile(bold).c_str(), pixelSize) : nullptr;
  fonts_[key] = f;
  return f;
}

void TextCache::makeRoom(long long texels, long long frame) {
  while (!entries_.empty() && (entries_.size() >= kMaxEntries || texels_ + texels > kMaxTexels)) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    if (oldest->second.lastUsed >= frame) return;
    texels_ -= static_cast<long long>(oldest->second.texture.width) * oldest->second.texture.height;
    deleteTexture(oldest->second.texture);
    entries_.erase(oldest);
  }
}

void TextCache::endFrame() {
  if (entries_.size() <= kMaxEntries && texels_ <= kMaxTexels) return;
  std::vector<std::map<Key, Entry>::iterator> byAge;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) byAge.push_back(it);
  std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
  for (auto it : byAge) {
    if (entries_.size() <= kMaxEntries && texels_ <= kMaxTexels) break;
    texels_ -= static_cast<long long>(it->second.texture.width) * it->second.texture.height;
    deleteTexture(it->second.texture);
    entries_.erase(it);
  }
}

TextCache::Lines TextCache::layout(std::string_view text, int pixelSize, bool bold, int wrapWidth) {
  Lines out;
  TTF_Font* f = ready_ ? font(std::clamp(pixelSize, 1, 256), bold) : nullptr;
  if (!f) return out;
  text = text.substr(0, std::min(text.size(), kMaxBytes));
  const auto width = [&](std::size_t begin, std::size_t end) {
    int w = 0, h = 0;
    const std::string piece(text.substr(begin, end - begin));
    return piece.empty() || TTF_SizeUTF8(f, piece.c_str(), &w, &h) != 0 ? 0 : w;
  };
  std::size_t paragraph = 0;
  while (paragraph <= text.size()) {
    const std::size_t stop = std::min(text.find('\n', paragraph), text.size());
    Line line{paragraph, paragraph, 0};
    std::size_t at = paragraph;
    while (at < stop) {
      const std::size_t wordEnd = std::min(text.find(' ', at), stop);
      const int w = width(line.begin, wordEnd);
      if (line.end == line.begin || wrapWidth <= 0 || w <= wrapWidth) {
        line.end = wordEnd;
        line.width = w;
      } else {
        out.lines.push_back(line);
        line = {at, wordEnd, width(at, wordEnd)};
      }
      at = wordEnd + 1;
    }
    out.lines.push_back(line);
    paragraph = stop + 1;
  }
  out.lineSkip = TTF_FontLineSkip(f);
  out.height = out.lineSkip * static_cast<int>(out.lines.size() - 1) + TTF_FontHeight(f);
  return out;
}

const GlTexture* TextCache::get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextSide side,
                                long long frame) {
  if (text.empty() || !ready_) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 256);
  wrapWidth = std::clamp(wrapWidth, 0, 8192);
  Key key{text.substr(0, kMaxBytes), pixelSize, bold, wrapWidth, side};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame;
    return it->second.texture.id ? &it->second.texture : nullptr;
  }
  TTF_Font* f = font(pixelSize, bold);
  if (!f) return nullptr;
  TTF_SetFontWrappedAlign(f, side == TextSide::Left     ? TTF_WRAPPED_ALIGN_LEFT
                             : side == TextSide::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(f, std::get<0>(key).c_str(), white, static_cast<Uint32>(wrapWidth));
  Entry entry{{}, frame};
  if (rendered) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba) {
      const long long texels = static_cast<long long>(rgba->w) * rgba->h;
      if (texels <= kMaxTexels) {
        makeRoom(texels, frame);
        entry.texture = uploadTexture(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch / 4, false);
        texels_ += texels;
      }
      SDL_FreeSurface(rgba);
    }
  }
  if (entries_.size() >= kMaxEntries) makeRoom(0, frame);
  auto& slot = entries_.emplace(std::move(key), entry).first->second;
  return slot.texture.id ? &slot.texture : nullptr;
}

}  // namespace ct::desktop
