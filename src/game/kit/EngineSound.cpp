/*
 * Plays a synthesised engine loop whose pitch and volume follow the WheelVehicle's load and
 * throttle. Awake finds or adds the AudioSource and gives it the shared clip, and Update adjusts
 * it each frame. Once muted_ is set, neither enabling nor updating starts the sound again.
 */
#include "game/kit/EngineSound.h"

#include <cmath>
#include <numbers>

#include "game/kit/WheelVehicle.h"
#include "runtime/Audio.h"
#include "runtime/GameObject.h"

namespace ct {

std::shared_ptr<const AudioClip> EngineSound::loopClip() {
  // Built on the first call and shared by each engine afterwards.
  static const std::shared_ptr<const AudioClip> clip = [] {
    auto c = std::make_shared<AudioClip>();
    c->name = "engine-loop";
    c->sampleRate = 22050;
    // 55 Hz fits the loop exactly (22050 / 55 is not whole, so use 50 cycles of 441 samples).
    const int period = 441, cycles = 50;
    // 22050 samples last one second, so the tone is 50 Hz, and whole cycles make the loop seam
    // match the joins inside it.
    c->samples.resize(static_cast<std::size_t>(period) * cycles);
    for (std::size_t i = 0; i < c->samples.size(); ++i) {
      const float phase = static_cast<float>(i % period) / period;
      const float saw = 2.0f * phase - 1.0f;
      const float pulse = phase < 0.18f ? 1.0f : -0.2f;
      const float second = std::sin(4.0f * std::numbers::pi_v<float> * phase);
      // The weights sum to 0.9, which keeps samples within -1..1.
      c->samples[i] = 0.35f * saw + 0.35f * pulse + 0.2f * second;
    }
    return c;
  }();
  return clip;
}

void EngineSound::Awake() {
  source_ = gameObject().GetComponent<AudioSource>();
  if (!source_) source_ = &gameObject().AddComponent<AudioSource>();
  vehicle_ = gameObject().GetComponent<WheelVehicle>();
  source_->clip = loopClip();
  source_->loop = true;
  source_->volume = volume;
}

void EngineSound::OnEnable() {
  if (source_ && !muted_ && !source_->mainVoicePlaying()) source_->Play();
}

void EngineSound::OnDisable() {
  if (source_) source_->Stop();
}

void EngineSound::Mute() {
  muted_ = true;
  if (source_) {
    source_->Stop();
    source_->volume = 0;
  }
}

void EngineSound::Update() {
  if (!source_ || muted_) return;
  const float load = vehicle_ ? vehicle_->engineLoad() : 0.0f;
  const float throttle = vehicle_ ? std::fabs(vehicle_->throttle) : 0.0f;
  pitch_ = idlePitch + (topPitch - idlePitch) * load;
  source_->pitch = pitch_;
  // Without load or throttle the volume is 55% of the set value; with both at 1 it reaches 100%.
  source_->volume = volume * (0.55f + 0.3f * load + 0.15f * throttle);
  if (!source_->mainVoicePlaying()) source_->Play();
}

}  // namespace ct
