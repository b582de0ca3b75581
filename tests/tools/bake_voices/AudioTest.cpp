#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "voices/Audio.h"

using namespace bake::voices;

namespace {

Sound tone(int rate, double seconds, double hz, double amplitude) {
  Sound s{rate, std::vector<float>(size_t(seconds * rate))};
  for (size_t i = 0; i < s.samples.size(); ++i)
    s.samples[i] = float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate));
  return s;
}

void append(Sound& to, const Sound& more) {
  to.samples.insert(to.samples.end(), more.samples.begin(), more.samples.end());
}

// White noise, as in the hiss of an "s".
Sound hiss(int rate, double seconds, double amplitude) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-1, 1);
  Sound s{rate, std::vector<float>(size_t(seconds * rate))};
  for (auto& x : s.samples) x = float(amplitude) * spread(random);
  return s;
}

}  // namespace

// A full-scale 1 kHz sine reads -3.01 on this scale at any rate; the filters are derived for each rate.
TEST(VoiceAudio, LoudnessIsCalibratedAtEveryRate) {
  for (int rate : {16000, 22050, 44100}) {
    EXPECT_NEAR(loudness(tone(rate, 1.0, 1000, 0.1)), -23.01, 0.1) << rate;
    EXPECT_NEAR(loudness(tone(rate, 0.3, 1000, 0.1)), -23.01, 0.15) << rate << ", shorter than a few blocks";
  }
  EXPECT_TRUE(std::isinf(loudness(Sound{44100, std::vector<float>(44100, 0.0f)})));
  // The low end counts for less, as it does to the ear.
  EXPECT_LT(loudness(tone(44100, 1.0, 40, 0.1)), loudness(tone(44100, 1.0, 1000, 0.1)) - 1);
}

// A word that opens on a quiet hiss keeps the hiss, starts at once, and loses the silence on both sides.
TEST(VoiceAudio, TrimKeepsQuietOnsetsAndDropsSilence) {
  const int rate = 44100;
  Sound take = hiss(rate, 0.3, 0.0001);  // -80 dB room
  append(take, hiss(rate, 0.08, 0.03));  // about 25 dB under the vowel
  append(take, tone(rate, 0.25, 300, 0.5));
  append(take, hiss(rate, 0.5, 0.0001));
  Shaping shaping;
  Sound clip = trim(take, shaping);
  double seconds = clip.seconds();
  EXPECT_GT(seconds, 0.33);
  EXPECT_LT(seconds, 0.33 + 0.06);
  EXPECT_LT(leadingSilence(clip, 35), 0.010);
  EXPECT_LT(std::abs(clip.samples.front()), 0.001f) << "the cut must fade in, not click";
  EXPECT_LT(std::abs(clip.samples.back()), 0.001f) << "the cut must fade out, not click";
  EXPECT_TRUE(trim(Sound{rate, std::vector<float>(1000, 0.0f)}, shaping).samples.empty());
}

TEST(VoiceAudio, JoinPutsTheGapBetweenClips) {
  Sound a = tone(44100, 0.1, 440, 0.5), b = tone(44100, 0.2, 440, 0.5);
  Sound both = join({a, b}, 20);
  EXPECT_EQ(both.samples.size(), a.samples.size() + 882 + b.samples.size());
  EXPECT_EQ(both.samples[a.samples.size() + 400], 0.0f);
}

// A quiet take and a loud one with sharp spikes come out equally loud, and no spike passes the ceiling.
TEST(VoiceAudio, LevelMatchesLoudnessAndHoldsPeaks) {
  Shaping shaping;
  Sound quiet = tone(44100, 0.6, 500, 0.02);
  Sound spiky = tone(44100, 0.6, 500, 0.3);
  for (size_t i = 1000; i < spiky.samples.size(); i += 3000) spiky.samples[i] = (i / 3000) % 2 ? 1.0f : -1.0f;
  for (Sound* s : {&quiet, &spiky}) {
    level(*s, shaping);
    EXPECT_NEAR(loudness(*s), shaping.loudnessDb, 0.1);
    EXPECT_LE(peakDb(*s), shaping.ceilingDb + 1e-6);
  }
  // Limiting acts around the spikes only: the tone between them keeps its level.
  EXPECT_NEAR(std::abs(spiky.samples[2500]) / std::abs(quiet.samples[2500]), 1.0, 0.1);
}
