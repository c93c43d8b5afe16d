/*
 * Measures pitch by counting loud frames: a clip of known length is played through a mixer at the
 * clip's own rate, so a faster pitch leaves fewer of them. One test goes through a scene source
 * and AudioSync, the other sets the pitch on the mixer directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/desktop/AudioMixer.h"
#include "app/desktop/AudioSync.h"
#include "runtime/Audio.h"
#include "runtime/GameObject.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

std::shared_ptr<const AudioClip> ramp(int samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = 100;
  for (int i = 0; i < samples; ++i) clip->samples.push_back(0.5f);
  return clip;
}

int soundingFrames(desktop::AudioMixer& mixer, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames));
  mixer.mix(out.data(), frames);
  int n = 0;
  // The clip's 0.5 is well above this threshold and silence below it.
  for (float s : out) n += s > 0.2f;
  return n;
}

class AudioPitchTest : public EngineFixture {};

// The engine sound's pitch is the source's; the mixer plays the clip that much faster.
TEST_F(AudioPitchTest, ASourcesPitchSetsHowFastItsClipPlays) {
  for (float pitch : {0.5f, 1.0f, 2.0f}) {
    desktop::AudioMixer mixer(100, 1);
    desktop::AudioSync sync(mixer);
    auto& source = engine().CreateObject("Engine").AddComponent<AudioSource>();
    source.clip = ramp(40);
    source.pitch = pitch;
    source.Play();
    sync.sync(engine());
    // 40 samples last 80, 40 and 20 frames at these pitches.
    EXPECT_NEAR(soundingFrames(mixer, 200), 40 / pitch, 1.0f) << pitch;
    engine().DestroyImmediate(source.gameObject());
  }
}

TEST(AudioMixerPitch, NonsensePitchesAreClampedOrIgnored) {
  desktop::AudioMixer mixer(100, 1);
  const int voice = mixer.start(ramp(40), 1.0f, false, desktop::AudioMixer::Kind::Main);
  mixer.setPitch(voice, std::nanf(""));
  mixer.setPitch(voice, 1000.0f);
  // About 10 frames for 40 samples means 1000 was held to a pitch of 4.
  EXPECT_NEAR(soundingFrames(mixer, 200), 10, 1);
}

}  // namespace
}  // namespace ct::test
