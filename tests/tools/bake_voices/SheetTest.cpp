/*
 * Checks the voice sheets in the art folder, then the words in them. sheetOf() loads one sheet by
 * language code, and the tests look at its numbers and clips, at the characters its lines are
 * written in and at the phonemes espeak-ng makes of them. A separate test writes faulty sheets to
 * a temporary folder and expects readSheet() to refuse each with its own reason.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Voicing.h"
#include "common/Run.h"
#include "voices/Sheet.h"
#include "voices/Voices.h"

using namespace bake;
using namespace bake::voices;

namespace {

// A failed read is recorded as an EXPECT, so the caller still gets a sheet and goes on with
// whatever lines it holds.
Sheet sheetOf(const std::string& code) {
  Sheet sheet;
  std::string error;
  EXPECT_TRUE(readSheet(voicing::artDir() + "/voices/" + code + ".txt", sheet, error)) << code << ": " << error;
  return sheet;
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The code points of a UTF-8 string.
std::vector<char32_t> codePoints(const std::string& text) {
  std::vector<char32_t> points;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = text[i];
    // The first byte tells how many bytes follow, and the mask below keeps its payload bits. For
    // E3 81 82, extra is 2 and the mask 0x0F, so point goes 3, 0xC1, 0x3042.
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t point = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) point = (point << 6) | (text[i + k] & 0x3F);
    points.push_back(point);
    i += extra + 1;
  }
  return points;
}

}  // namespace

TEST(Sheets, EveryLanguageSaysEveryNumberOnce) {
  ASSERT_EQ(languages().size(), 15u);
  for (auto& code : languages()) {
    Sheet sheet = sheetOf(code);
    ASSERT_EQ(sheet.lines.size(), size_t(kLastNumber - kFirstNumber + 1)) << code;
    // The number doubles as the index, which relies on the lines being in order and starting at 0;
    // the size is asserted first so that no index runs past the end.
    for (int n = kFirstNumber; n <= kLastNumber; ++n) EXPECT_EQ(sheet.lines[n].number, n) << code;
    for (auto& line : sheet.lines) {
      for (auto& clip : line.clips) {
        EXPECT_TRUE(std::filesystem::exists(sheet.clipPath(clip))) << code << " " << line.number << ": " << clip;
      }
    }
  }
}

TEST(Sheets, BrokenSheetsAreRefusedWithTheReason) {
  voicing::TempDir dir("voices-sheets");
  // A complete body, 0 to 30, which the cases below spoil in one way each. Searching it for "7
  // w\n" finds the line of 7 and not of 17, as the first match wins.
  std::string numbers;
  for (int n = 0; n <= 30; ++n) numbers += std::to_string(n) + " w\n";
  struct Case {
    std::string text, reason;
  } cases[] = {
      {"speech de\n" + numbers.substr(0, numbers.find("7 w\n")) + numbers.substr(numbers.find("8 w\n")),
       "7 is missing"},
      {"speech de\n" + numbers + "12 w\n", "12 is given twice"},
      {"speech de\n" + numbers + "31 w\n", "out of range"},
      {numbers, "before the source"},
      {"speech de\nvolume 3\n" + numbers, "unknown directive"},
      {"recordings /usr/share digits\n" + numbers, "pattern with %s"},
      {"speech de\n" + numbers + "speech nl\n", "second source"},
      {"speech de\n5\n" + numbers, "has no text"},
  };
  for (auto& c : cases) {
    std::string path = dir / "Xx.txt";
    // The unnamed stream closes at the semicolon, so the text is on disk before readSheet() opens
    // the file.
    std::ofstream(path) << c.text;
    Sheet sheet;
    std::string error;
    EXPECT_FALSE(readSheet(path, sheet, error)) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
  }
}

// The synthesiser misreads digits and some scripts in these languages, so their words are written in the forms it
// reads.
TEST(Sheets, SpokenWordsAvoidWhatTheSynthesiserMisreads) {
  auto all = [](const std::string& text, auto allowed) {
    for (char32_t c : codePoints(text))
      if (!allowed(c)) return false;
    return true;
  };
  for (auto& line : sheetOf("Jp").lines)
    EXPECT_TRUE(all(line.text, [](char32_t c) { return c == ' ' || (c >= 0x3041 && c <= 0x309F); })) << line.text;
  for (auto& line : sheetOf("Kr").lines)
    EXPECT_TRUE(all(line.text, [](char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; })) << line.text;
  // Digits and ASCII capitals lie below 'a' and fail; accented letters lie far above it and pass.
  for (auto& line : sheetOf("Vn").lines)
    EXPECT_TRUE(all(line.text, [](char32_t c) { return c == ' ' || c >= 'a'; })) << line.text;
  for (auto& line : sheetOf("Th").lines)
    EXPECT_TRUE(line.text.starts_with("[[") && line.text.ends_with("]]")) << line.text;
}

// Every spoken line, as the synthesiser's phonemes: it must stay in the sheet's language (a switch shows as "(en)"),
// and in the spaced languages give one phoneme word per written word, so nothing is spelled out letter by letter.
TEST(Sheets, SynthesiserReadsEveryLineAsWords) {
  for (auto& code : languages()) {
    Sheet sheet = sheetOf(code);
    if (sheet.kind != Sheet::Kind::speech) continue;
    for (auto& line : sheet.lines) {
      auto exit = run({"espeak-ng", "-q", "-x", "-b", "1", "-v", sheet.voice, line.text});
      ASSERT_TRUE(exit.ok()) << exit.errors;
      std::string phonemes = exit.output;
      SCOPED_TRACE(code + " " + line.text + " -> " + phonemes);
      EXPECT_FALSE(wordsOf(phonemes).empty());
      EXPECT_EQ(phonemes.find('('), std::string::npos);
      if (code == "Vn" || code == "Jp" || code == "Th") {
        EXPECT_EQ(wordsOf(phonemes).size(), wordsOf(line.text).size());
      }
      if (line.text.starts_with("[[")) {
        // Drops the two brackets at each end: "[[abc]]" has 7 characters, so 3 are kept from
        // position 2.
        std::string inside = line.text.substr(2, line.text.size() - 4);
        EXPECT_EQ(wordsOf(phonemes), wordsOf(inside)) << "the phonemes were not taken as written";
      }
    }
  }
}
