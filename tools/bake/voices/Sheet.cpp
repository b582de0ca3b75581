/*
 * Parses the text file that says how one language's numbers are made, and accepts it only when it
 * is complete. Lines are read one at a time, and the first bad one ends the reading with its line
 * number and reason. The source line has to come before the numbers, because it decides whether
 * their words are clip names or text. Once all lines are in, they are sorted and checked for gaps
 * and repeats.
 */
#include "voices/Sheet.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bake::voices {

namespace {

// Dropping \r lets sheets with Windows line ends read the same.
std::string trimmed(const std::string& s) {
  auto begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  auto end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

// Digits only, so "-5" and "3a" are refused, and at most six of them, so std::stoi cannot
// overflow. Leading zeros pass: "007" is 7.
bool parseInt(const std::string& word, int& value) {
  if (word.empty() || word.size() > 6 || !std::all_of(word.begin(), word.end(), ::isdigit)) return false;
  value = std::stoi(word);
  return true;
}

// Reads one "<number> <words...>" line into the sheet.
bool readNumberLine(const std::string& first, std::istringstream& rest, const std::string& body, Sheet& sheet,
                    std::string& why) {
  Sheet::Line line;
  if (!parseInt(first, line.number)) {
    why = "unknown directive \"" + first + "\"";
    return false;
  }
  if (line.number < kFirstNumber || line.number > kLastNumber) {
    why = "number " + first + " is out of range";
    return false;
  }
  if (sheet.kind == Sheet::Kind::recordings) {
    std::string clip;
    while (rest >> clip) line.clips.push_back(clip);
    if (line.clips.empty()) why = "number " + first + " has no clips";
  } else {
    // The text is cut from the whole line, not read word by word, so its inner spacing survives.
    // body is already trimmed and thus begins with first: "21 vingt et un" leaves "vingt et un".
    line.text = trimmed(body.substr(first.size()));
    if (line.text.empty()) why = "number " + first + " has no text";
  }
  // Relies on why being empty on entry, which holds because readSheet stops at the first failure.
  if (!why.empty()) return false;
  sheet.lines.push_back(std::move(line));
  return true;
}

bool readLine(const std::string& raw, Sheet& sheet, bool& haveSource, std::string& why) {
  std::string body = trimmed(raw);
  // '#' counts only at the start of a line; further on it belongs to the words.
  if (body.empty() || body[0] == '#') return true;
  std::istringstream words(body);
  std::string first;
  words >> first;
  if (first == "recordings" || first == "speech") {
    if (haveSource) {
      why = "a second source";
      return false;
    }
    haveSource = true;
    if (first == "recordings") {
      sheet.kind = Sheet::Kind::recordings;
      // With a word missing, pattern stays empty and the test for %s catches it. Neither folder
      // nor pattern can contain spaces.
      words >> sheet.folder >> sheet.pattern;
      if (sheet.pattern.find("%s") == std::string::npos) why = "recordings needs a folder and a pattern with %s";
    } else {
      sheet.kind = Sheet::Kind::speech;
      words >> sheet.voice;
      if (sheet.voice.empty()) why = "speech needs a voice";
    }
    return why.empty();
  }
  // Allowed before or after the source line; 0 to 1000 ms is accepted, and a later gap line
  // replaces an earlier one.
  if (first == "gap") {
    std::string value;
    words >> value;
    if (!parseInt(value, sheet.gapMs) || sheet.gapMs > 1000) why = "gap needs milliseconds";
    return why.empty();
  }
  if (!haveSource) {
    why = "numbers before the source line";
    return false;
  }
  return readNumberLine(first, words, body, sheet, why);
}

// Every number exactly once.
bool checkCoverage(Sheet& sheet, std::string& why) {
  // After sorting, expected is the lowest number not yet seen. For 0, 1, 1 the last line is below
  // 2, so 1 is given twice; for 0, 2 the loop stops at 2 and 1 is missing.
  std::sort(sheet.lines.begin(), sheet.lines.end(), [](auto& a, auto& b) { return a.number < b.number; });
  int expected = kFirstNumber;
  for (auto& line : sheet.lines) {
    if (line.number < expected) {
      why = "number " + std::to_string(line.number) + " is given twice";
      return false;
    }
    if (line.number > expected) break;
    ++expected;
  }
  if (expected <= kLastNumber) {
    why = "number " + std::to_string(expected) + " is missing";
    return false;
  }
  return true;
}

}  // namespace

// Needs a pattern with %s, which readSheet ensures for recordings; std::string::replace throws
// without it. Only the first %s is replaced: folder "fr", pattern "%s.g722" and clip "20" give
// "fr/20.g722".
std::string Sheet::clipPath(const std::string& clip) const {
  std::string name = pattern;
  name.replace(name.find("%s"), 2, clip);
  return folder + "/" + name;
}

bool readSheet(const std::string& path, Sheet& sheet, std::string& error) {
  // Starting afresh keeps lines of an earlier sheet out of this one.
  sheet = Sheet{};
  sheet.code = std::filesystem::path(path).stem().string();
  std::ifstream in(path);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  bool haveSource = false;
  std::string raw, why;
  for (int lineNumber = 1; std::getline(in, raw); ++lineNumber) {
    if (!readLine(raw, sheet, haveSource, why)) {
      error = "line " + std::to_string(lineNumber) + ": " + why;
      return false;
    }
  }
  if (!haveSource) {
    error = "no recordings or speech line";
    return false;
  }
  if (!checkCoverage(sheet, why)) {
    error = why;
    return false;
  }
  return true;
}

}  // namespace bake::voices
