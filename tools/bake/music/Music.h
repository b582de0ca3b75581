#pragma once

#include <string>
#include <vector>

#include "Job.h"

namespace bake {

// Adds one job per tune of art/music/music.json: each renders its score into a seamless MP3 loop.
void planMusic(const Context& context, Plan& plan);

}  // namespace bake

namespace bake::music {

// One row of the tune table: which score makes which file, at what tempo and on which General MIDI programs.
struct Tune {
  std::string output;                    // relative to the Resources folder, such as "sounds/bg_music_1.mp3"
  std::string score;                     // ABC file beside the table
  int tempo = 0;                         // quarter notes a minute
  int melody = 0, chords = 0, bass = 0;  // General MIDI programs, 0 to 127
};

// Every piece of music the game asks for by name; each must come from a score of its own.
const std::vector<std::string>& gameMusic();

// Reads the tune table; problems go to `plan` as errors naming the table.
std::vector<Tune> readTunes(const std::string& tablePath, Plan& plan);

// The installed General MIDI sound font the tunes are played on.
extern const char* const kSoundFont;

}  // namespace bake::music
