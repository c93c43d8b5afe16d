#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/Component.h"
#include "runtime/render/RenderIndex.h"

namespace ct {

// A sound in memory: mono float samples. Clips are generated in code or read from assets/.
struct AudioClip {
  std::string name;
  int sampleRate = 22050;
  std::vector<float> samples;
  float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

// The global listener volume, 0 to 1; every source is heard through it, and through the
// volume of its group: music, or effects (everything else).
struct AudioListener {
  float volume = 1.0f;
  float musicVolume = 1.0f;
  float effectsVolume = 1.0f;
};

// A source as the game sees it. The desktop front end sounds what this model says; the
// headless runner only keeps the model.
class AudioSource : public Behaviour<AudioSource> {
 public:
  struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    float volume;
    unsigned long long serial;
  };

  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;  // playback speed of the main voice: 2 sounds an octave up
  bool loop = false;
  bool playOnAwake = false;
  bool music = false;  // heard at the music volume; otherwise at the effects volume

  AudioSource() = default;
  AudioSource(const AudioSource&) = default;
  ~AudioSource() override;
  void Awake() override;
  void Play() {
    playing_ = clip != nullptr;
    ++playSerial_;
  }
  void PlayOneShot(std::shared_ptr<const AudioClip> shot, float scale = 1.0f) {
    if (shot) oneShots_.push_back({std::move(shot), scale, ++playSerial_});
  }
  void Stop() {
    playing_ = false;
    oneShots_.clear();
  }
  bool isPlaying() const { return playing_ || !oneShots_.empty(); }

  // For the mixer: the looping/main voice and the one-shots waiting to be started.
  bool mainVoicePlaying() const { return playing_; }
  unsigned long long playSerial() const { return playSerial_; }
  std::vector<OneShot> takeOneShots() { return std::move(oneShots_); }
  void finishedMainVoice() { playing_ = false; }
  RenderIndexSlot& indexSlot() { return slot_; }

 private:
  RenderIndexSlot slot_;
  bool playing_ = false;
  unsigned long long playSerial_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace ct
