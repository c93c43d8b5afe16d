/*
 * Tests sound from the mixer up to a scene. The first tests start voices on an AudioMixer by hand
 * and read the mixed floats; the SceneSound tests drive AudioSource components instead, and
 * AudioSync carries their state to the mixer before each mix. Most clips and mixers share a rate
 * of 100, so one frame uses one sample and expected values can be worked out by hand. The last
 * test opens a real SDL output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "app/desktop/AudioMixer.h"
#include "app/desktop/AudioOutput.h"
#include "app/desktop/AudioSync.h"
#include "app/desktop/ClipSynth.h"
#include "runtime/Audio.h"
#include "runtime/GameObject.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

using desktop::AudioMixer;

std::shared_ptr<const AudioClip> constant(float value, int samples, int rate = 100) {
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = rate;
  clip->samples.assign(static_cast<std::size_t>(samples), value);
  return clip;
}

std::vector<float> mixFrames(AudioMixer& mixer, int frames) {
  // Sized in floats, not frames: a stereo mixer fills two for each frame.
  std::vector<float> out(static_cast<std::size_t>(frames) * mixer.channels());
  mixer.mix(out.data(), frames);
  return out;
}

TEST(AudioMixer, PlaysAClipResampledToTheOutputRateAndThenLetsItGo) {
  AudioMixer mixer(200, 1);  // twice the clip's rate: each sample lasts two frames
  const int voice = mixer.start(constant(0.5f, 10), 1.0f, false);
  const auto out = mixFrames(mixer, 30);
  int sounding = 0;
  for (float s : out) sounding += s > 0.2f;
  // Ten samples at rate 100 last 0.1 s, which is 20 frames at rate 200. The other ten frames let
  // the voice end, so the checks below can see it released.
  EXPECT_NEAR(sounding, 20, 1);
  EXPECT_FALSE(mixer.playing(voice));
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(AudioMixer, ScalesByTheVoicesAndTheListenersVolumeAndAddsVoices) {
  AudioMixer mixer(100, 2);
  mixer.start(constant(0.4f, 50), 0.5f, false);
  mixer.start(constant(0.2f, 50), 1.0f, false);
  mixer.setListenerVolume(0.5f);
  const auto out = mixFrames(mixer, 4);
  // The voices give 0.4 * 0.5 = 0.2 and 0.2; the listener's volume halves their sum of 0.4 to 0.2.
  for (float s : out) EXPECT_NEAR(s, (0.4f * 0.5f + 0.2f) * 0.5f, 1e-6f);
  mixer.setListenerVolume(0.0f);
  for (float s : mixFrames(mixer, 4)) EXPECT_EQ(s, 0.0f);
}

TEST(AudioMixer, ClipsTheSumAndLoopsWhatLoops) {
  AudioMixer mixer(100, 1);
  const int loud = mixer.start(constant(0.9f, 5), 1.0f, true);
  mixer.start(constant(0.9f, 5), 1.0f, true);
  const auto out = mixFrames(mixer, 50);
  // Two voices at 0.9 add up to 1.8, which is held to 1. Fifty frames over five samples also means
  // both clips have looped, or the later frames would be silent.
  for (float s : out) EXPECT_FLOAT_EQ(s, 1.0f);
  EXPECT_TRUE(mixer.playing(loud));
  mixer.stop(loud);
  EXPECT_FALSE(mixer.playing(loud));
  EXPECT_EQ(mixer.voiceCount(), 1u);
}

TEST(AudioMixer, AFullMixerEndsItsOldestOneShotNeverAMainOrLoopingVoice) {
  AudioMixer mixer(100, 1);
  const int music = mixer.start(constant(0.1f, 100), 1, true, AudioMixer::Kind::Main);
  const int engineHum = mixer.start(constant(0.1f, 100), 1, false, AudioMixer::Kind::Main);
  const int loopingShot = mixer.start(constant(0.1f, 100), 1, true);
  const int oldestShot = mixer.start(constant(0.1f, 100), 1, false);
  const int nextShot = mixer.start(constant(0.1f, 100), 1, false);
  while (mixer.voiceCount() < AudioMixer::kMaxVoices) mixer.start(constant(0.1f, 100), 1, false);

  // The mixer is full, so this start must end a voice. Three voices are older than oldestShot, but
  // they are main or looping and are passed over.
  const int newest = mixer.start(constant(0.1f, 100), 1, false);
  EXPECT_TRUE(mixer.playing(newest));
  EXPECT_FALSE(mixer.playing(oldestShot));
  EXPECT_TRUE(mixer.playing(nextShot));
  for (int kept : {music, engineHum, loopingShot}) EXPECT_TRUE(mixer.playing(kept)) << kept;
  EXPECT_FALSE(mixer.ranOut(oldestShot)) << "an ended voice did not run out";
  // A main voice makes room the same way, at the cost of the next oldest one-shot.
  const int newMain = mixer.start(constant(0.1f, 100), 1, false, AudioMixer::Kind::Main);
  EXPECT_TRUE(mixer.playing(newMain));
  EXPECT_FALSE(mixer.playing(nextShot));
  EXPECT_EQ(mixer.voiceCount(), AudioMixer::kMaxVoices);
  EXPECT_EQ(mixer.start(std::make_shared<AudioClip>(), 1, false), 0);  // an empty clip never plays
}

TEST(AudioMixer, AMixerFullOfVoicesItKeepsRefusesANewOne) {
  AudioMixer mixer(100, 1);
  std::vector<int> kept;
  // Even voices are looping one-shots and odd ones are main voices that don't loop, so each is
  // kept for one reason only.
  for (std::size_t i = 0; i < AudioMixer::kMaxVoices; ++i)
    kept.push_back(mixer.start(constant(0.1f, 100), 1, i % 2 == 0, i % 2 ? AudioMixer::Kind::Main
                                                                          : AudioMixer::Kind::OneShot));
  // An id of 0 means that no voice was started.
  EXPECT_EQ(mixer.start(constant(0.1f, 100), 1, false), 0);
  EXPECT_EQ(mixer.start(constant(0.1f, 100), 1, true, AudioMixer::Kind::Main), 0);
  for (int voice : kept) EXPECT_TRUE(mixer.playing(voice)) << voice;
}

TEST(AudioMixer, OnlyAMainVoiceThatReachedItsEndRanOut) {
  AudioMixer mixer(100, 1);
  const int shortMain = mixer.start(constant(0.1f, 5), 1, false, AudioMixer::Kind::Main);
  const int stopped = mixer.start(constant(0.1f, 50), 1, false, AudioMixer::Kind::Main);
  const int shot = mixer.start(constant(0.1f, 5), 1, false);
  // Ten frames use up both five-sample clips but only a fifth of the long one, which therefore
  // ends by stop alone.
  mixFrames(mixer, 10);
  mixer.stop(stopped);
  EXPECT_TRUE(mixer.ranOut(shortMain));
  EXPECT_FALSE(mixer.ranOut(stopped));
  EXPECT_FALSE(mixer.ranOut(shot));
  // The voice has already ended; stopping it still matters, as it clears the record that it ran
  // out.
  mixer.stop(shortMain);
  EXPECT_FALSE(mixer.ranOut(shortMain)) << "forgotten once stopped";
}

TEST(ClipSynth, MakesShortAudibleClipsThatStayInRange) {
  for (const auto& clip : {desktop::makeClick(), desktop::makeTune()}) {
    ASSERT_FALSE(clip->samples.empty()) << clip->name;
    float peak = 0;
    for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.2f) << clip->name;
    EXPECT_LE(peak, 1.0f) << clip->name;
  }
  EXPECT_LT(desktop::makeClick()->length(), 0.1f);
  EXPECT_NEAR(desktop::makeTune()->length(), 0.72f, 0.01f);
}

class SceneSound : public EngineFixture {
 protected:
  SceneSound() : mixer(100, 1), sync(mixer) {}
  void SetUp() override {
    EngineFixture::SetUp();
    source = &engine().CreateObject("Speaker").AddComponent<AudioSource>();
    source->clip = constant(0.5f, 20);
  }
  // One frame's worth of sound after the frame's sync.
  float frame(int frames = 1) {
    sync.sync(engine());
    const auto out = mixFrames(mixer, frames);
    // Only the first value is returned: frame(10) moves playback on by ten samples but reports the
    // one it began with.
    return out.empty() ? 0.0f : out.front();
  }

  // Declared before sync, which is constructed from it: members are built in the order of their
  // declaration.
  AudioMixer mixer;
  desktop::AudioSync sync;
  AudioSource* source = nullptr;
};

TEST_F(SceneSound, PlayStartsTheMainVoiceAndStopEndsIt) {
  EXPECT_EQ(frame(), 0.0f);
  source->Play();
  EXPECT_FLOAT_EQ(frame(), 0.5f);
  source->volume = 0.5f;
  engine().audio().volume = 0.5f;
  // 0.5 from the clip, halved by the source's volume and again by the listener's.
  EXPECT_FLOAT_EQ(frame(), 0.125f);
  source->Stop();
  EXPECT_EQ(frame(), 0.0f);
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(SceneSound, MusicAndEffectsAreHeardAtTheirGroupsVolumes) {
  auto& music = engine().CreateObject("Music").AddComponent<AudioSource>();
  music.music = true;
  music.clip = constant(0.4f, 20);
  music.loop = source->loop = true;
  engine().audio().musicVolume = 0.5f;
  engine().audio().effectsVolume = 0.25f;
  music.Play();
  source->Play();
  source->PlayOneShot(constant(0.4f, 5));
  // 0.2 for the music, 0.125 for the looping effect and 0.1 for the one-shot, which follows its
  // source into the effects group.
  EXPECT_FLOAT_EQ(frame(), 0.4f * 0.5f + 0.5f * 0.25f + 0.4f * 0.25f);
  engine().audio().musicVolume = 0.0f;
  EXPECT_FLOAT_EQ(frame(), 0.5f * 0.25f + 0.4f * 0.25f) << "the music falls silent at once";
}

// Under a full-screen advert the game is paused: its sound holds where it was and goes on
// from there when the advert closes.
TEST_F(SceneSound, APausedGameHoldsItsSoundAndGoesOnFromWhereItWas) {
  auto ramp = std::make_shared<AudioClip>();
  ramp->sampleRate = 100;
  // Each sample's value gives its place in the clip, so one output value shows the position.
  // Counting from 1 keeps the first sample apart from silence.
  for (int i = 0; i < 50; ++i) ramp->samples.push_back(static_cast<float>(i + 1) / 100.0f);
  source->clip = ramp;
  source->Play();
  frame(10);
  engine().time().paused = true;
  // These 50 frames would use up the rest of the clip if the pause let it run.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(frame(10), 0.0f);
  EXPECT_TRUE(source->isPlaying());
  engine().time().paused = false;
  EXPECT_NEAR(frame(), 0.11f, 1e-4f) << "the eleventh sample, where it stopped";
}

TEST_F(SceneSound, AVoiceThatRanOutTellsItsSourceItStopped) {
  source->Play();
  frame(15);
  EXPECT_TRUE(source->isPlaying());
  frame(15);  // the clip's 20 samples are gone
  // The sync inside the previous call came before the mix that finished the clip, so it takes one
  // more for the source to hear of it.
  frame();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(sync.mainVoices(), 0u);
}

TEST_F(SceneSound, PlayingAgainStartsFromTheTopButAOneShotDoesNotRestartIt) {
  auto ramp = std::make_shared<AudioClip>();
  ramp->sampleRate = 100;
  for (int i = 0; i < 50; ++i) ramp->samples.push_back(static_cast<float>(i) / 100.0f);
  source->clip = ramp;
  source->Play();
  frame(10);
  EXPECT_NEAR(frame(), 0.10f, 1e-5f);  // the ramp went on
  // The one-shot is silent, so it adds nothing to the ramp and the next value shows the main
  // voice's position alone.
  source->PlayOneShot(constant(0.0f, 5));
  EXPECT_NEAR(frame(), 0.11f, 1e-5f);
  source->Play();
  // Without a restart this would read 0.12.
  EXPECT_NEAR(frame(), 0.0f, 1e-5f);
}

TEST_F(SceneSound, OneShotsPlayBesideTheMainVoiceAtTheirOwnVolume) {
  source->loop = true;
  source->Play();
  source->PlayOneShot(constant(0.4f, 5), 0.5f);
  EXPECT_FLOAT_EQ(frame(), 0.5f + 0.2f);
  EXPECT_EQ(mixer.voiceCount(), 2u);
}

TEST_F(SceneSound, ASourceSwitchedOffOrDestroyedFallsSilent) {
  source->loop = true;
  source->Play();
  EXPECT_GT(frame(), 0.0f);
  source->gameObject().SetActive(false);
  EXPECT_EQ(frame(), 0.0f);
  source->gameObject().SetActive(true);
  source->Play();
  EXPECT_GT(frame(), 0.0f);
  engine().Destroy(source->gameObject());
  step();
  EXPECT_EQ(frame(), 0.0f);
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

// A burst of one-shots fills the mixer; the music and a playing main voice go on, and no
// source is told its clip ran out.
TEST_F(SceneSound, ABurstOfOneShotsNeverEndsTheMainVoices) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "looping music" : "a main voice that has not run out");
    source->clip = constant(0.25f, 1000);
    source->loop = loop;
    source->Play();
    EXPECT_FLOAT_EQ(frame(), 0.25f);
    // Twice as many as the mixer holds. They are silent, so the level checked below is the main
    // voice's alone, and long enough not to end by themselves.
    for (std::size_t i = 0; i < 2 * AudioMixer::kMaxVoices; ++i) source->PlayOneShot(constant(0.0f, 500));
    frame();
    EXPECT_EQ(mixer.voiceCount(), AudioMixer::kMaxVoices);
    // A further sync, so that a main voice lost in the burst would by now have been reported to
    // its source.
    frame();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(sync.mainVoices(), 1u);
    EXPECT_FLOAT_EQ(frame(), 0.25f) << "the main voice still sounds";
    source->Stop();
    // Carries the Stop to the mixer before the next pass swaps the clip.
    frame();
  }
}

// The SDL device with whatever driver the environment names; CI uses "dummy".
TEST(AudioOutput, OpensTheDeviceAndFollowsTheScene) {
  // Set before the device opens, and only if no driver is named, so the test can still be run on
  // real hardware.
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir dir;
  Engine engine(EngineOptions{dir.path()});
  desktop::AudioOutput output;
  std::string error;
  ASSERT_TRUE(output.open(error)) << error;
  ASSERT_NE(output.mixer(), nullptr);
  EXPECT_GT(output.mixer()->outputRate(), 0);
  auto& source = engine.CreateObject("Music").AddComponent<AudioSource>();
  source.clip = desktop::makeTune();
  // Looping keeps the voice from running out before the count below, however much the device has
  // already drawn.
  source.loop = true;
  source.Play();
  output.sync(engine);
  EXPECT_EQ(output.mixer()->voiceCount(), 1u);
}

}  // namespace
}  // namespace ct::test
