/*
 * Synthesizes the level's short tunes as sample buffers and loads one recorded voice, with a chime
 * to fall back on. Each named sound is made on its first call and kept in a function static, so
 * later calls share the same clip.
 */
#include "content/LevelSounds.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "content/Assets.h"
#include "platform/audio/WavReader.h"
#include "runtime/Log.h"

namespace ct::sounds {
namespace {

struct Note {
  float hz;  // 0: rest
  float seconds;
};

// Soft square-ish tones with a short fade at each end, so notes do not click.
std::shared_ptr<const AudioClip> tune(std::string name, const std::vector<Note>& notes, float volume = 0.35f) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  const int rate = clip->sampleRate;
  for (const auto& n : notes) {
    // The clip's own default rate sets the sample count; a part of a sample left over is dropped.
    const int count = static_cast<int>(n.seconds * static_cast<float>(rate));
    for (int i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(rate);
      // Rises over the first 10 ms and falls over the last 30 ms. In a 0.06 s note the level is
      // 0.5 at 5 ms, full from 10 to 30 ms and 0.5 again at 45 ms.
      const float edge = std::min({1.0f, t / 0.01f, (n.seconds - t) / 0.03f});
      const float phase = 2 * std::numbers::pi_v<float> * n.hz * t;
      // The third harmonic gives the squarer tone. A rest still writes its zeros, so it keeps its
      // time in the tune.
      const float wave = n.hz > 0 ? std::sin(phase) + 0.3f * std::sin(3 * phase) : 0.0f;
      clip->samples.push_back(volume * edge * wave);
    }
  }
  return clip;
}

}  // namespace

std::shared_ptr<const AudioClip> finish() {
  static auto clip = tune("finish", {{523, 0.12f}, {659, 0.12f}, {784, 0.12f}, {1047, 0.35f}});
  return clip;
}
std::shared_ptr<const AudioClip> fail() {
  static auto clip = tune("fail", {{392, 0.2f}, {330, 0.2f}, {262, 0.5f}});
  return clip;
}
std::shared_ptr<const AudioClip> gameplayLoop() {
  // Twelve notes of 0.2 s, one of 0.4 s and a 0.4 s rest make a 3.2 s loop, quieter than the
  // default volume.
  static auto clip = tune("gameplay", {{262, 0.2f}, {330, 0.2f}, {392, 0.2f}, {330, 0.2f}, {294, 0.2f}, {349, 0.2f},
                                       {440, 0.2f}, {349, 0.2f}, {330, 0.2f}, {392, 0.2f}, {494, 0.2f}, {392, 0.2f},
                                       {262, 0.4f}, {0, 0.4f}},
                          0.12f);
  return clip;
}
std::shared_ptr<const AudioClip> pickup() {
  static auto clip = tune("pickup", {{880, 0.06f}, {1320, 0.1f}});
  return clip;
}
std::shared_ptr<const AudioClip> checkpoint() {
  static auto clip = tune("checkpoint", {{988, 0.08f}, {1319, 0.16f}});
  return clip;
}
std::shared_ptr<const AudioClip> thankYou() {
  // The fallback chime is cached as well, so a voice that cannot be read is tried and logged once
  // here.
  static auto clip = thankYouFrom(assets::voicesFolder() / "thankyou.wav");
  return clip;
}
std::shared_ptr<const AudioClip> thankYouFrom(const std::filesystem::path& voice) {
  std::string error;
  if (auto clip = readWav(voice, error)) {
    // A file that reads well but holds no samples counts as a failure and takes the same path to
    // the chime.
    if (!clip->samples.empty()) return clip;
    error = "no sound in it";
  }
  Log::warning("Voice clip " + voice.string() + " not read (" + error + "); the customer thanks with a chime");
  return tune("thankyou", {{784, 0.18f}, {659, 0.3f}, {0, 0.05f}, {880, 0.25f}});
}

}  // namespace ct::sounds
