#pragma once
#include <memory>

#include "runtime/Audio.h"

namespace ct::sounds {

// The menus' music, made in code: a light looping arpeggio over a soft bass.
std::shared_ptr<const AudioClip> menuMusic();

}  // namespace ct::sounds
