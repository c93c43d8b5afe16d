#pragma once
#include <memory>

#include "runtime/Audio.h"

namespace ct::sounds {

// The delivery level's clips, made in code: short tunes and chimes.
std::shared_ptr<const AudioClip> finish();
std::shared_ptr<const AudioClip> fail();
std::shared_ptr<const AudioClip> gameplayLoop();
std::shared_ptr<const AudioClip> pickup();
std::shared_ptr<const AudioClip> checkpoint();
std::shared_ptr<const AudioClip> thankYou();

}  // namespace ct::sounds
