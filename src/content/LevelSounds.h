#pragma once
#include <filesystem>
#include <memory>

#include "runtime/Audio.h"

namespace ct::sounds {

// The delivery level's clips, made in code: short tunes and chimes; the customer's thanks is
// a voice made at build time.
std::shared_ptr<const AudioClip> finish();
std::shared_ptr<const AudioClip> fail();
std::shared_ptr<const AudioClip> gameplayLoop();
std::shared_ptr<const AudioClip> pickup();
std::shared_ptr<const AudioClip> checkpoint();
std::shared_ptr<const AudioClip> thankYou();
// The voice in `voice`, or a chime (and a log line) when it cannot be read.
std::shared_ptr<const AudioClip> thankYouFrom(const std::filesystem::path& voice);

}  // namespace ct::sounds
