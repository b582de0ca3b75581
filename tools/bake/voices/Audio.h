#pragma once

#include <string>
#include <vector>

namespace bake::voices {

// Mono samples in -1..1.
struct Sound {
  int rate = 0;
  std::vector<float> samples;
  double seconds() const { return rate > 0 ? double(samples.size()) / rate : 0.0; }
};

// How a clip is cleaned and levelled. Every field shapes the result, so `describe` names them all for the recipe.
struct Shaping {
  double highPassHz = 70;        // rumble and offset go
  double startThresholdDb = 35;  // a clip starts where it first comes this close to its loudest moment
  double endThresholdDb = 45;    // and ends where it last does (tails are quieter than onsets)
  double preRollMs = 4;          // kept before the start
  double holdMs = 25;            // kept after the end
  double fadeInMs = 3;
  double fadeOutMs = 12;
  double loudnessDb = -18;  // gated K-weighted loudness of every voice
  double ceilingDb = -2;    // sample peaks stay under this (the encoder adds a little)
  std::string describe() const;
};

// The gated, K-weighted loudness (in dB, like LUFS over 200 ms blocks every 10 ms), or -inf for silence.
double loudness(const Sound& sound);
// The highest sample magnitude in dBFS.
double peakDb(const Sound& sound);
// The seconds before the sound first comes within `belowLoudestDb` of its loudest 5 ms.
double leadingSilence(const Sound& sound, double belowLoudestDb = 35);

void highPass(Sound& sound, double hz);
// Cuts the silence around the clip and fades its ends.
Sound trim(const Sound& sound, const Shaping& shaping);
// The clips in order with `gapMs` of silence between them.
Sound join(const std::vector<Sound>& clips, double gapMs);
// Sets the loudness and holds the peaks under the ceiling with a smooth look-ahead limiter.
void level(Sound& sound, const Shaping& shaping);

// Files. G.722 is the raw 64 kbit/s stream at 16 kHz; float files are raw native 32-bit floats.
bool decodeG722(const std::string& path, Sound& sound, std::string& error);
bool readFloats(const std::string& path, int rate, Sound& sound, std::string& error);
bool writeWav16(const std::string& path, const Sound& sound, std::string& error);

}  // namespace bake::voices
