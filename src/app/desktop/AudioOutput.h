#pragma once
#include <memory>
#include <string>

namespace ct {
class Engine;
}

namespace ct::desktop {

class AudioMixer;
class AudioSync;

// The sound card through SDL2 audio (48 kHz float stereo, or what the device offers).
// Runs with any SDL audio driver, including "dummy" where there is no sound card.
class AudioOutput {
 public:
  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool open(std::string& error);
  void sync(Engine& engine);
  AudioMixer* mixer() { return mixer_.get(); }

 private:
  static void fill(void* self, unsigned char* stream, int bytes);

  unsigned device_ = 0;
  bool subsystem_ = false;
  std::unique_ptr<AudioMixer> mixer_;
  std::unique_ptr<AudioSync> sync_;
};

}  // namespace ct::desktop
