/*
 * Builds each clip by evaluating a decaying sine formula at every sample time.
 */
#include "app/desktop/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ct::desktop {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

}  // namespace

std::shared_ptr<const AudioClip> makeClick(int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "click";
  clip->sampleRate = sampleRate;
  // At 22050 Hz this is 882 samples; by the end the envelope has fallen to about 0.004.
  const int n = sampleRate * 40 / 1000;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    const double envelope = std::exp(-t * 140.0);
    clip->samples.push_back(static_cast<float>(0.6 * envelope * std::sin(kTwoPi * 1800.0 * t)));
  }
  return clip;
}

std::shared_ptr<const AudioClip> makeTune(int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "tune";
  clip->sampleRate = sampleRate;
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};  // C E G C
  // 3969 samples a note at 22050 Hz, 15876 for the tune.
  const int perNote = sampleRate * 180 / 1000;
  for (double frequency : notes)
    for (int i = 0; i < perNote; ++i) {
      const double t = static_cast<double>(i) / sampleRate;
      // Climbs to 1 over the first 5 ms of each note, which softens the jump from the previous
      // note's tail.
      const double attack = std::min(1.0, t * 200.0);
      const double envelope = attack * std::exp(-t * 9.0);
      // A soft square: the fundamental with two odd partials.
      const double wave = std::sin(kTwoPi * frequency * t) + std::sin(3 * kTwoPi * frequency * t) / 3 +
                          std::sin(5 * kTwoPi * frequency * t) / 5;
      // The partials sum to less than 1.54, so 0.35 keeps peaks under 0.54.
      clip->samples.push_back(static_cast<float>(0.35 * envelope * wave));
    }
  return clip;
}

}  // namespace ct::desktop
