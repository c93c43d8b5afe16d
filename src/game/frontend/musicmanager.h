#pragma once
#include "runtime/Component.h"
#include "runtime/Weak.h"

namespace ct {

class AudioSource;

// The menu music: one at a time; a second one removes its own object.
class musicmanager : public Behaviour<musicmanager> {
 public:
  static inline Weak<musicmanager> ins;
  AudioSource* audio = nullptr;

  void Awake() override;
};

// The rate-us window: hidden at start; both answers close it and let the clock run.
class RateUs : public Behaviour<RateUs> {
 public:
  GameObject* RateUsWindow = nullptr;

  void Start() override;
  void Remap(const CloneMap& map) override;
  void now();
  void Later();
};

}  // namespace ct
