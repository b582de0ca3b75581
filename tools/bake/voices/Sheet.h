#pragma once

#include <string>
#include <vector>

namespace bake::voices {

// The numbers every language says.
constexpr int kFirstNumber = 0;
constexpr int kLastNumber = 30;

// How one language's numbers are made, read from art/voices/<Code>.txt:
//   recordings <folder> <pattern>   words are recorded clips: <folder>/<pattern with %s as the word>
//   speech <voice>                  words are synthesised text for that voice
//   gap <ms>                        optional: the pause between joined clips
//   <number> <words...>             one line per number; '#' starts a comment line
struct Sheet {
  enum class Kind { recordings, speech };
  struct Line {
    int number = -1;
    std::vector<std::string> clips;  // recordings: the clip names to join, in order
    std::string text;                // speech: the text to speak
  };
  std::string code;  // the language code, from the file name
  Kind kind = Kind::speech;
  std::string folder, pattern;  // recordings
  std::string voice;            // speech
  int gapMs = 30;
  std::vector<Line> lines;  // sorted by number, one for each of kFirstNumber..kLastNumber

  // The file of one recorded clip.
  std::string clipPath(const std::string& clip) const;
};

// Reads and checks a sheet; on failure returns false with the line and the reason in `error`.
bool readSheet(const std::string& path, Sheet& sheet, std::string& error);

}  // namespace bake::voices
