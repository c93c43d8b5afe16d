#pragma once

namespace ct {
class AdScreen;
}

namespace ct::desktop {

// While a full-screen advert is on screen it takes every key; Escape is its back key and
// closes it once it offers its close button, as the "X" would. True when the key was taken.
bool adTakesKey(AdScreen* screen, int sdlKeycode, bool down);

}  // namespace ct::desktop
