#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bake::effects {

// One source of a sound, rendered to a mono float WAV and then put through its own sox effects.
struct Layer {
  enum class Kind { Recorded, Instrument, Synthesis, Speech };
  Kind kind = Kind::Synthesis;
  std::string file;                 // Recorded: an installed recording
  std::vector<std::string> abc;     // Instrument: an ABC tune, one line per entry, rendered through General MIDI
  std::string text;                 // Speech: the words
  std::vector<std::string> speech;  // Speech: the speech engine's options (voice, pitch, speed)
  std::vector<std::string> sox;     // effects after the source; for Synthesis the whole chain after `-n`
  double volume = 0;                // mixing weight; 0 leaves sox's even split
};

// How a finished sound is levelled and trimmed.
struct Shaping {
  double rmsDb = -20;       // RMS where the sound is active (10 ms blocks within 30 dB of the loudest)
  double ceilingDb = -2.5;  // sample peaks before encoding; the decoded MP3 stays under -1 dBFS
  double fadeInMs = 3;      // raised-cosine ramps so neither end clicks
  double fadeOutMs = 15;
  double maxSeconds = 0;  // longer sounds are cut here, with a longer fade
  double cutFadeMs = 120;
};

// One row of the table: the file the game plays and how it is made.
struct Sound {
  std::string path;     // relative to the output folder, as the game names it
  std::string subject;  // what it should sound like
  std::string use;      // when the game plays it
  std::string source;   // "recorded", "instrument" or "synthesis": what carries the sound
  bool loop = false;    // the game also plays it looped
  Shaping shaping;
  std::vector<Layer> layers;
  std::vector<std::string> post;  // sox effects on the mix of the layers
  nlohmann::json settings;        // the row without its descriptive text: the recipe of the job
};

// The table of every effect. Rows that cannot be read are reported in `errors` as "path: reason".
std::vector<Sound> readTable(const std::string& tableFile, std::vector<std::string>& errors);

// The installed files a sound is made from.
std::vector<std::string> inputsOf(const Sound& sound);

// The soundfont that instrument layers are rendered with.
extern const char* const kSoundFont;

}  // namespace bake::effects
