#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/Audio.h"

namespace ct::desktop {

// Mixes the playing voices into the output, resampling each clip to the output rate and
// scaling by its volume and the listener's. The main loop starts and steers voices; the
// audio thread calls `mix`. At most kMaxVoices play at once: a new voice ends the oldest
// one-shot, never a main or looping voice; with no one-shot to end, the new voice is refused.
class AudioMixer {
 public:
  static constexpr std::size_t kMaxVoices = 64;
  enum class Kind { OneShot, Main };

  explicit AudioMixer(int outputRate, int channels = 2);

  // The voice's id, or 0 when it does not play (an empty clip, or a mixer full of voices it keeps).
  int start(std::shared_ptr<const AudioClip> clip, float volume, bool loop, Kind kind = Kind::OneShot);
  void stop(int voice);
  void setVolume(int voice, float volume);
  void setLoop(int voice, bool loop);
  // Playback speed: 2 plays an octave up and twice as fast (0.1 to 4).
  void setPitch(int voice, float pitch);
  bool playing(int voice) const;
  // A main voice that played to the end of its clip, until it is stopped; never one that was ended.
  bool ranOut(int voice) const;
  void setListenerVolume(float volume);
  // Held voices keep their places and sound nothing until let go (the game under an advert).
  void setPaused(bool paused);
  std::size_t voiceCount() const;

  // Fills `frames` frames of interleaved float samples, clipped to -1..1.
  void mix(float* out, int frames);

  int outputRate() const { return rate_; }
  int channels() const { return channels_; }

 private:
  struct Voice {
    int id;
    std::shared_ptr<const AudioClip> clip;
    double position;  // in clip samples
    float volume;
    bool loop;
    Kind kind;
    float pitch = 1.0f;
  };
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<int> ranOut_;  // main voices that reached their end, until stopped
  int rate_, channels_;
  int nextId_ = 0;
  float listener_ = 1.0f;
  bool paused_ = false;
};

}  // namespace ct::desktop
