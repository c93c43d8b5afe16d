/*
 * Keeps each audio source in the engine's RenderIndex from waking to destruction.
 */
#include "runtime/Audio.h"

namespace ct {

AudioSource::~AudioSource() { RenderIndex::leave(*this, slot_); }

void AudioSource::Awake() {
  RenderIndex::of(engine()).join(*this, slot_);
  if (playOnAwake) Play();
}

}  // namespace ct
