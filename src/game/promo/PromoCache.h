#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Routine.h"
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

// Downloads every link in order, one at a time. A position whose saved "<nameKey>n" is
// empty or missing gets its name saved and its picture written; a failed download is logged
// with its error text and the pass goes on.
Routine downloadPass(Engine& engine, std::vector<std::string> links, std::string nameKey);
// Download passes under way (ended or stopped ones do not count).
int passesRunning();

}  // namespace promo
}  // namespace ct
