#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Music.h"

namespace bake::music {

constexpr int kRate = 44100;
constexpr float kTargetRms = -26.0f;  // dBFS: music sits about 10 dB under the voices
constexpr float kPeakLimit = -1.5f;   // dBFS before encoding; the decoded MP3 stays under -1 dBFS
constexpr float kShortest = 16.0f;    // seconds
constexpr int kBitrate = 128;         // kbit/s, constant

// The score with the table's tempo and instruments written into its header: the tempo before the key line, and the
// programs, volumes and accompaniment settings after it. The score keeps its own chord pattern and notes.
std::string scoreWithSettings(const std::string& abc, const Tune& tune);

// The bar length in quarter notes from the score's "M:" line, or 0 when it has none that can be read.
double barQuarters(const std::string& abc);

// The length of a standard MIDI file: its last event in ticks, and its tempo map.
struct MidiLength {
  long ticks = 0;
  int division = 0;                      // ticks per quarter note
  std::map<long, std::uint32_t> tempos;  // microseconds a quarter note from a tick on
  double secondsAt(long tick) const;
};
bool readMidiLength(const std::string& bytes, MidiLength& length, std::string& error);

// The loop of a tune in ticks: its length in whole bars. abc2midi ends its tracks a few ticks after the last bar
// line; anything further off is a score that does not end on a bar line, and gives 0.
long loopTicks(const MidiLength& length, double barQuarters);

// Interleaved stereo samples. Everything that rings past `loopFrames` is added back onto the start, where it would
// sound when the loop comes round again, and the buffer is cut to exactly one loop.
void foldTail(std::vector<float>& stereo, std::size_t loopFrames);

struct Levels {
  float rms = 0, peak = 0;  // dBFS
};
Levels measure(const std::vector<float>& stereo);

// Scales the loop to the target loudness, or lower when its peaks would pass the limit.
void normalise(std::vector<float>& stereo);

// Makes `tune.output` under `outputDir`, using `workDir` for scratch files.
bool renderTune(const Tune& tune, const std::string& scorePath, const std::string& outputDir,
                const std::string& workDir, std::string& error);

}  // namespace bake::music
