/*
 * Checks that the customer's thanks is the recorded voice when its file can be read, and a logged
 * chime when it cannot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/LevelSounds.h"
#include "platform/audio/WavReader.h"
#include "runtime/Log.h"

namespace ct::test {
namespace {

// The largest distance from zero, so negative swings count too; a clip with no samples gives 0.
float loudest(const AudioClip& clip) {
  float peak = 0;
  for (float s : clip.samples) peak = std::max(peak, std::abs(s));
  return peak;
}

// The customer's thanks is the voice espeak-ng spoke into the build tree.
TEST(ThankYouVoice, IsTheVoiceTheBuildSpoke) {
  LogCapture log;
  auto clip = sounds::thankYou();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "thankyou");
  std::string error;
  // Both the voice and the chime are named "thankyou", so the name proves nothing; only comparing
  // the samples with the file tells them apart.
  auto spoken = readWav(std::filesystem::path(COURIER_VOICE_DIR) / "thankyou.wav", error);
  ASSERT_NE(spoken, nullptr) << error;
  EXPECT_EQ(clip->samples, spoken->samples) << "the file's samples, not the chime";
  EXPECT_GT(clip->length(), 0.4f);
  EXPECT_LT(clip->length(), 3.0f);
  EXPECT_GT(loudest(*clip), 0.1f) << "a spoken voice, not silence";
  EXPECT_TRUE(log.lines(LogLevel::Warning).empty());
}

TEST(ThankYouVoice, AMissingVoiceFallsBackToTheChimeAndSaysSo) {
  // Must exist before the clip is requested, as the fallback reports itself during that call.
  LogCapture log;
  auto clip = sounds::thankYouFrom("/nonexistent/thankyou.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "thankyou");
  EXPECT_NEAR(clip->length(), 0.78f, 0.01f) << "the chime's four notes";
  EXPECT_GT(loudest(*clip), 0.1f);
  EXPECT_TRUE(log.contains("Voice clip /nonexistent/thankyou.wav not read (missing, unreadable or over 16777216 bytes); "
                           "the customer thanks with a chime"));
}

}  // namespace
}  // namespace ct::test
