#pragma once

namespace ct {

class Engine;
class GameObject;

// The one splash picture: shown by Boot while the advert configuration comes in and kept by
// the menu's loading cover after it, so the start reads as a single splash.
void buildSplashPicture(Engine& engine, GameObject& parent);

}  // namespace ct
