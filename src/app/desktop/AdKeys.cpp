/*
 * Takes key releases as well as presses while the advert is up, though only a press can close it.
 */
#include "app/desktop/AdKeys.h"

#include <SDL2/SDL.h>

#include "platform/ads/AdScreen.h"

namespace ct::desktop {

bool adTakesKey(AdScreen* screen, int sdlKeycode, bool down) {
  if (!screen || !screen->fullScreen()) return false;
  if (down && sdlKeycode == SDLK_ESCAPE && screen->canClose()) screen->close();
  return true;
}

}  // namespace ct::desktop
