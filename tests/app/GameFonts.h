#pragma once
#include <SDL2/SDL_ttf.h>

#include <map>
#include <utility>

#include "app/desktop/TextCache.h"

namespace ct::test {

// The window's own fonts, opened once per size and weight, for measuring texts as the window
// lays them out.
class GameFonts {
 public:
  GameFonts() : ready_(TTF_Init() == 0) {}
  GameFonts(const GameFonts&) = delete;
  GameFonts& operator=(const GameFonts&) = delete;
  ~GameFonts() {
    for (auto& [key, font] : fonts_)
      if (font) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
  }
  bool ready() const { return ready_; }
  TTF_Font* at(int size, bool bold) {
    auto& f = fonts_[{size, bold}];
    if (!f) f = TTF_OpenFont(desktop::TextCache::fontFile(bold).c_str(), size);
    return f;
  }

 private:
  bool ready_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace ct::test
