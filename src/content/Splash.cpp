/*
 * Puts a 1280 by 720 backdrop, a bold title and a loading hint under the caller's object, each
 * placed by its own anchor and size.
 */
#include "content/Splash.h"

#include "content/UiKit.h"
#include "runtime/ui/Text.h"

namespace ct {

void buildSplashPicture(Engine& engine, GameObject& parent) {
  ui::image(engine, parent, "Background", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, {0.08f, 0.11f, 0.22f, 1});
  ui::text(engine, parent, "Title", {{0.5f, 0.55f}, {0, 0}, {900, 90}}, "Courier Town", 72, {0.99f, 0.78f, 0.2f, 1}).bold =
      true;
  ui::text(engine, parent, "Hint", {{0.5f, 0.4f}, {0, 0}, {900, 40}}, "Loading...", 28, {1, 1, 1, 1});
}

}  // namespace ct
