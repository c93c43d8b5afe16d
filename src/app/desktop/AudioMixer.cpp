/*
 * Holds a list of voices under one mutex, so the main loop can change them while the audio thread
 * mixes. `start` appends a voice and hands out its id, the setters look it up by that id and do
 * nothing once it is gone, and `mix` moves each voice through its clip and drops those that reach
 * the end. A main voice that ends this way leaves its id behind until `stop` clears it.
 */
#include "app/desktop/AudioMixer.h"

#include <cmath>

#include <algorithm>

namespace ct::desktop {

AudioMixer::AudioMixer(int outputRate, int channels) : rate_(std::max(outputRate, 1)), channels_(std::max(channels, 1)) {}

int AudioMixer::start(std::shared_ptr<const AudioClip> clip, float volume, bool loop, Kind kind) {
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return 0;
  std::lock_guard lock(mutex_);
  if (voices_.size() >= kMaxVoices) {
    // Voices are kept in start order, so the first one-shot found is the oldest.
    auto oldest = std::find_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return v.kind == Kind::OneShot && !v.loop; });
    if (oldest == voices_.end()) return 0;
    voices_.erase(oldest);
  }
  // Counting up before use makes the first id 1, which keeps 0 free to mean refused.
  voices_.push_back({++nextId_, std::move(clip), 0.0, volume, loop, kind});
  return nextId_;
}

void AudioMixer::stop(int voice) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
  // A main voice that ran out is no longer in `voices_` but its id still is here, so it needs a
  // `stop` too or the list would keep growing.
  std::erase(ranOut_, voice);
}

bool AudioMixer::ranOut(int voice) const {
  std::lock_guard lock(mutex_);
  return std::find(ranOut_.begin(), ranOut_.end(), voice) != ranOut_.end();
}

void AudioMixer::setVolume(int voice, float volume) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.id == voice) v.volume = volume;
}

void AudioMixer::setPitch(int voice, float pitch) {
  // NaN would pass through the clamp and then spoil the voice's position in `mix`.
  if (!std::isfinite(pitch)) return;
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.id == voice) v.pitch = std::clamp(pitch, 0.1f, 4.0f);
}

void AudioMixer::setLoop(int voice, bool loop) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.id == voice) v.loop = loop;
}

bool AudioMixer::playing(int voice) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::setListenerVolume(float volume) {
  std::lock_guard lock(mutex_);
  listener_ = std::clamp(volume, 0.0f, 1.0f);
}

std::size_t AudioMixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void AudioMixer::setPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

void AudioMixer::mix(float* out, int frames) {
  const std::size_t total = static_cast<std::size_t>(std::max(frames, 0)) * static_cast<std::size_t>(channels_);
  std::fill(out, out + total, 0.0f);
  std::lock_guard lock(mutex_);
  if (paused_) return;
  for (Voice& v : voices_) {
    const auto& samples = v.clip->samples;
    const double count = static_cast<double>(samples.size());
    // Clip samples per output frame: a 22050 Hz clip at 48000 Hz and pitch 1 moves about 0.459 a
    // frame.
    const double step = static_cast<double>(v.clip->sampleRate) / rate_ * v.pitch;
    const float gain = v.volume * listener_;
    for (int f = 0; f < frames && v.position < count; ++f) {
      const auto i = static_cast<std::size_t>(v.position);
      const double frac = v.position - static_cast<double>(i);
      // Position 2.25 gives three quarters of sample 2 and a quarter of sample 3. Past the last
      // sample a loop blends into its first, any other voice into silence.
      const float next = i + 1 < samples.size() ? samples[i + 1] : (v.loop ? samples[0] : 0.0f);
      const float s = static_cast<float>(samples[i] + (next - samples[i]) * frac) * gain;
      for (int c = 0; c < channels_; ++c) out[static_cast<std::size_t>(f) * channels_ + c] += s;
      v.position += step;
      if (v.loop && v.position >= count) v.position -= count;
    }
  }
  std::erase_if(voices_, [this](const Voice& v) {
    const bool ended = v.position >= static_cast<double>(v.clip->samples.size());
    if (ended && v.kind == Kind::Main) ranOut_.push_back(v.id);
    return ended;
  });
  for (std::size_t i = 0; i < total; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace ct::desktop
