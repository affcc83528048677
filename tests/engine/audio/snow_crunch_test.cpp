// The snow crunches of the player's boots: the same on every run, each footstep its own, made of
// crackles (a noise, not a tone) and fading out without a click.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/snow_crunch.h"

namespace {

TEST(SnowCrunch, TheSameOnEveryRunAndEveryFootstepItsOwn) {
  const auto a = engine::SnowCrunchClips();
  const auto b = engine::SnowCrunchClips();
  ASSERT_EQ(a.size(), 6u);
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].samples, b[i].samples) << a[i].name;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(a[i].name, "footstep" + std::to_string(i + 1));
    for (size_t j = 0; j < i; ++j) EXPECT_NE(a[i].samples, a[j].samples) << a[i].name << " " << a[j].name;
  }
  EXPECT_EQ(a[4].name, "jump");
  EXPECT_EQ(a[5].name, "land");
}

TEST(SnowCrunch, CrunchesCrackleAndEndSilently) {
  for (const auto& clip : engine::SnowCrunchClips()) {
    SCOPED_TRACE(clip.name);
    // Crackles cross zero thousands of times a second; a low thump alone would not.
    int crossings = 0;
    for (size_t i = 1; i < clip.samples.size(); ++i) crossings += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
    EXPECT_GT(float(crossings) / clip.duration(), 1000.0f);
    EXPECT_LT(std::abs(clip.samples.back()), 1e-3f);
    EXPECT_GT(clip.duration(), 0.2f);
    EXPECT_LT(clip.duration(), 0.5f);
  }
}

}  // namespace
