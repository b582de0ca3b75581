#pragma once

#include <string>
#include <vector>

#include "Recipe.h"

namespace bake::effects {

constexpr int kRate = 44100;  // every effect is mono at this rate

// Loudness figures of a sound, as the game would hear it once decoded.
struct Measure {
  double seconds = 0;
  double peakDb = -120;
  double rmsDb = -120;        // over the whole file
  double activeRmsDb = -120;  // over the 10 ms blocks within 30 dB of the loudest block
  double leadMs = 0;          // time before the first sample within 40 dB of the peak
};

Measure measure(const std::vector<float>& samples);

// Trims the silence before and after the sound, cuts it to its longest length, levels it to the active RMS under the
// ceiling and ramps both ends. False with `error` for a sound that is silent.
bool shape(std::vector<float>& samples, const Shaping& shaping, std::string& error);

// Raw 32-bit float mono samples, as sox writes them with `-t f32`.
bool readFloats(const std::string& file, std::vector<float>& samples, std::string& error);

// A 16-bit mono WAV file for the encoder (rounded, no dither, so the same input gives the same bytes).
bool writeWav(const std::string& file, const std::vector<float>& samples, std::string& error);

}  // namespace bake::effects
