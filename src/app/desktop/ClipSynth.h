#pragma once
#include <memory>

#include "runtime/Audio.h"

namespace ct::desktop {

// Sounds made in code: a short button click and a four-note tune.
std::shared_ptr<const AudioClip> makeClick(int sampleRate = 22050);
std::shared_ptr<const AudioClip> makeTune(int sampleRate = 22050);

}  // namespace ct::desktop
