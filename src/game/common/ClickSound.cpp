/*
 * Lends the music's source to a touch clip, then swaps the looping music back in from a delayed
 * callback.
 */
#include "game/common/ClickSound.h"

#include <utility>

#include "runtime/Audio.h"
#include "runtime/Component.h"

namespace ct {

void playClick(Component& owner, AudioSource* audio, std::shared_ptr<const AudioClip> touch,
               std::shared_ptr<const AudioClip> music) {
  if (!audio) return;
  audio->Stop();
  audio->clip = std::move(touch);
  audio->volume = 1;
  audio->loop = false;
  audio->Play();
  // The callback owns a share of the music clip, which keeps it alive during the wait.
  owner.Invoke(0.1f, [audio, music = std::move(music)] {
    audio->clip = music;
    audio->loop = true;
    audio->Play();
  });
}

}  // namespace ct
