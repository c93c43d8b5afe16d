#pragma once
#include <memory>

namespace ct {

struct AudioClip;
class AudioSource;
class Component;

// A menu's click: `touch` plays once on the menu's music source, and 0.1 s later the music
// (`music`) loops again; the return to the music is timed on `owner` and ends with it.
void playClick(Component& owner, AudioSource* audio, std::shared_ptr<const AudioClip> touch,
               std::shared_ptr<const AudioClip> music);

}  // namespace ct
