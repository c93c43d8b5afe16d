/*
 * Synthesises an eight-second loop sample by sample on the first call, then hands out the same
 * shared clip each time.
 */
#include "content/MenuMusic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ct::sounds {

std::shared_ptr<const AudioClip> menuMusic() {
  static const auto clip = [] {
    auto c = std::make_shared<AudioClip>();
    c->name = "menu";
    const int rate = c->sampleRate;
    // Four chords (C, A minor, F, G), eight quavers each at 120 beats a minute.
    const float chords[4][3] = {{261.6f, 329.6f, 392.0f}, {220.0f, 261.6f, 329.6f}, {174.6f, 220.0f, 261.6f},
                                {196.0f, 246.9f, 293.7f}};
    const float step = 0.25f;
    const int perStep = static_cast<int>(step * static_cast<float>(rate));
    const float pi2 = 2 * std::numbers::pi_v<float>;
    c->samples.resize(static_cast<std::size_t>(perStep) * 32);
    for (int s = 0; s < 32; ++s) {
      const float* chord = chords[s / 8];
      const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
      // Step 9 falls in the second chord and takes its middle note, 261.6, an octave up at 523.2.
      const float note = chord[order[s % 8]] * 2;
      const float bass = chord[0] / 2;
      for (int i = 0; i < perStep; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // The 5 ms rise avoids a click, and by the end of the step the pluck has decayed to about
        // a tenth.
        const float pluck = std::exp(-t * 9) * std::min(1.0f, t / 0.005f);
        // Bass time runs on through all eight steps of a chord, so its wave does not restart at
        // each note.
        const float tBar = static_cast<float>((s % 8) * perStep + i) / static_cast<float>(rate);
        const float pad = 0.5f + 0.5f * std::min(1.0f, tBar / 0.05f);
        const float v = 0.16f * pluck * std::sin(pi2 * note * t) + 0.07f * pad * std::sin(pi2 * bass * tBar);
        c->samples[static_cast<std::size_t>(s * perStep + i)] = v;
      }
    }
    return c;
  }();
  return clip;
}

}  // namespace ct::sounds
