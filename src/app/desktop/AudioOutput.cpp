/*
 * Opens the audio device, builds the mixer at the rate the device gave, and lets SDL's callback
 * pull sound from it. Until `open` succeeds there is no sync object, so `sync` does nothing.
 */
#include "app/desktop/AudioOutput.h"

#include <SDL2/SDL.h>

#include "app/desktop/AudioMixer.h"
#include "app/desktop/AudioSync.h"

namespace ct::desktop {
AudioOutput::AudioOutput() = default;

// On the audio thread. The device opens paused, so the mixer is there before the first call.
void AudioOutput::fill(void* self, unsigned char* stream, int bytes) {
  AudioMixer* mixer = static_cast<AudioOutput*>(self)->mixer_.get();
  if (!mixer) {
    SDL_memset(stream, 0, static_cast<std::size_t>(bytes));
    return;
  }
  // 8192 bytes hold 2048 floats, which is 1024 stereo frames.
  const int frames = bytes / static_cast<int>(sizeof(float)) / mixer->channels();
  mixer->mix(reinterpret_cast<float*>(stream), frames);
}

AudioOutput::~AudioOutput() {
  // Closing first ends the callbacks while the mixer still exists; members are destroyed only
  // after this body.
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio: ") + SDL_GetError();
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    error = std::string("SDL audio device: ") + SDL_GetError();
    return false;
  }
  // The device may run at another rate than the 48000 asked for, so the mixer must resample to
  // `have.freq`.
  mixer_ = std::make_unique<AudioMixer>(have.freq, want.channels);
  sync_ = std::make_unique<AudioSync>(*mixer_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::sync(Engine& engine) {
  if (sync_) sync_->sync(engine);
}

}  // namespace ct::desktop
