#pragma once
#include <memory>

#include "runtime/Component.h"

namespace ct {

class AudioSource;
struct AudioClip;
class WheelVehicle;

// The engine's hum: a synthesised loop on the vehicle's audio source whose pitch and
// loudness follow the engine's load. Muted, it stays silent for the rest of the scene.
class EngineSound : public Behaviour<EngineSound> {
 public:
  float idlePitch = 0.7f, topPitch = 1.9f;
  float volume = 0.5f;

  void Mute();
  bool muted() const { return muted_; }
  float pitch() const { return pitch_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnEnable() override;

  // A short seamless loop of a two-stroke buzz at 55 Hz.
  static std::shared_ptr<const AudioClip> loopClip();

 private:
  AudioSource* source_ = nullptr;
  WheelVehicle* vehicle_ = nullptr;
  bool muted_ = false;
  float pitch_ = 0.7f;
};

}  // namespace ct
