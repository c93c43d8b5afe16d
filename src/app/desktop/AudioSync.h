#pragma once
#include <unordered_map>

#include "runtime/Weak.h"

namespace ct {
class AudioSource;
class Engine;
}  // namespace ct

namespace ct::desktop {

class AudioMixer;

// Makes the mixer sound what the scene's audio sources say, once a frame: a source's main
// voice starts on Play (again from the top on a repeated Play), follows its volume and loop
// flag, and stops when the source stops, is switched off or goes; one-shots start as they
// are asked for. A main voice that ran out is reported back to its source. Each voice is
// scaled by its source's group volume (music or effects).
class AudioSync {
 public:
  explicit AudioSync(AudioMixer& mixer) : mixer_(mixer) {}
  void sync(Engine& engine);
  std::size_t mainVoices() const { return voices_.size(); }

 private:
  struct Voice {
    Weak<AudioSource> source;
    int voice = 0;
    unsigned long long serial = 0;
  };
  void visit(AudioSource& source);

  AudioMixer& mixer_;
  float music_ = 1.0f, effects_ = 1.0f;  // the groups' volumes of this frame
  std::unordered_map<const AudioSource*, Voice> voices_;
  std::unordered_map<const AudioSource*, unsigned long long> seen_;
};

}  // namespace ct::desktop
