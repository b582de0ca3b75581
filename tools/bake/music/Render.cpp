/*
 * Renders an ABC score into an MP3 that loops without a gap. renderTune drives the steps: the
 * table's settings go into the score, abc2midi makes a MIDI file, and its ticks and tempos give
 * the exact length of the loop in frames. fluidsynth then renders the samples, the sound past the
 * loop's end is folded onto its start, the level is set, and lame encodes the result. Files pass
 * between the programs through a scratch folder, and each step relies on the one before.
 */
#include "Render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "common/Run.h"

namespace fs = std::filesystem;

namespace bake::music {

namespace {

bool readFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return true;
}

// A stream that failed to open stays failed through the write, so this returns false for that too.
bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

bool isField(const std::string& line, char field) { return line.size() >= 2 && line[0] == field && line[1] == ':'; }

// Silence gets -200 instead of minus infinity, so that levels can be compared and subtracted.
float decibels(double ratio) { return ratio > 0 ? float(20.0 * std::log10(ratio)) : -200.0f; }

// A cursor over the bytes of a MIDI file; reading past the end sets `bad`.
struct Reader {
  const std::string& bytes;
  std::size_t at = 0;
  bool bad = false;
  std::uint8_t byte() {
    if (at >= bytes.size()) {
      bad = true;
      return 0;
    }
    return std::uint8_t(bytes[at++]);
  }
  // MIDI numbers are stored with the high byte first: 01 e0 reads as 480.
  std::uint32_t number(int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | byte();
    return value;
  }
  // Seven bits a byte, with the high bit set while more follow: 81 48 is 1 * 128 + 72 = 200. A
  // fourth byte that still announces another makes the file bad.
  std::uint32_t variable() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint8_t b = byte();
      value = value << 7 | (b & 0x7f);
      if (!(b & 0x80)) return value;
    }
    bad = true;
    return value;
  }
  // The count is compared with the bytes that are left, and the position stops at the end, so a
  // huge length from the file can't move the cursor outside.
  void skip(std::size_t count) {
    if (count > bytes.size() - std::min(at, bytes.size())) bad = true;
    at = std::min(bytes.size(), at + count);
  }
};

// Walks one track from the reader's position to `end`, noting its tempo changes; returns its length in ticks.
long readTrack(Reader& in, std::size_t end, std::map<long, std::uint32_t>& tempos) {
  long tick = 0;
  std::uint8_t status = 0;
  // Each event starts with the ticks since the previous one. Lengths are followed only as far as
  // needed to step over the data.
  while (in.at < end && !in.bad) {
    tick += long(in.variable());
    std::uint8_t b = in.byte();
    if (b == 0xff) {
      std::uint8_t type = in.byte();
      std::uint32_t size = in.variable();
      // Meta event 0x51 holds the microseconds per quarter note. The map is shared by all tracks
      // and keyed by absolute tick, so a later entry at the same tick replaces the earlier.
      if (type == 0x51 && size == 3) {
        tempos[tick] = in.number(3);
      } else {
        in.skip(size);
      }
      if (type == 0x2f) break;
    } else if (b == 0xf0 || b == 0xf7) {
      in.skip(in.variable());
    } else {
      if (b & 0x80) {
        status = b;
      } else if (status) {
        // After 90 3c 40, a following 3c 00 belongs to the same status 90. Stepping back lets the
        // skip below count both data bytes.
        --in.at;  // running status: this byte was data
      } else {
        in.bad = true;
      }
      std::uint8_t kind = status & 0xf0;
      // Program change and channel pressure carry one data byte, the other channel messages two.
      in.skip(kind == 0xc0 || kind == 0xd0 ? 1 : 2);
    }
  }
  // The next chunk starts at the declared end, even if the track finished earlier.
  in.at = end;
  return tick;
}

std::string fourCC(Reader& in) {
  std::string tag;
  for (int i = 0; i < 4; ++i) tag += char(in.byte());
  return tag;
}

void appendLittle(std::string& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out += char(value >> (8 * i) & 0xff);
}

// Builds a 16-bit stereo WAV with a 44-byte header. The RIFF size leaves out its first 8 bytes: 4
// samples make 8 bytes of data, a RIFF size of 44 and a file of 52 bytes.
std::string wavBytes(const std::vector<float>& stereo) {
  std::uint32_t data = std::uint32_t(stereo.size() * 2);
  std::string out = "RIFF";
  appendLittle(out, 36 + data, 4);
  out += "WAVEfmt ";
  appendLittle(out, 16, 4);
  appendLittle(out, 1, 2);  // PCM
  appendLittle(out, 2, 2);
  appendLittle(out, kRate, 4);
  // Bytes a second and then bytes a frame: two channels of two bytes make 4.
  appendLittle(out, kRate * 4, 4);
  appendLittle(out, 4, 2);
  appendLittle(out, 16, 2);
  out += "data";
  appendLittle(out, data, 4);
  out.reserve(out.size() + data);
  for (float s : stereo) {
    // Without the clamp, a sample beyond full scale would wrap round to the opposite sign.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    appendLittle(out, std::uint32_t(std::int16_t(v)) & 0xffff, 2);
  }
  return out;
}

// abc2midi reports problems in its log but may still exit 0; any warning means the score is not what was meant.
bool scoreProblems(const std::string& log, std::string& error) {
  // Returns true when there are problems, with the matching lines of the log joined into `error`.
  std::istringstream lines(log);
  std::string line, found;
  while (std::getline(lines, line)) {
    if (line.find("Warning") != std::string::npos || line.find("Error") != std::string::npos) {
      found += (found.empty() ? "" : "; ") + line;
    }
  }
  if (found.empty()) return false;
  error = found;
  return true;
}

}  // namespace

// Puts the settings around the first K: line, which closes an ABC header: the tempo just before
// it, the programs and volumes just after. Later K: and Q: lines are in the body and pass through
// unchanged. A score without K: gets no settings.
std::string scoreWithSettings(const std::string& abc, const Tune& tune) {
  std::istringstream lines(abc);
  std::string line, out;
  bool inBody = false;
  while (std::getline(lines, line)) {
    if (!inBody && isField(line, 'Q')) continue;  // the table's tempo wins
    if (!inBody && isField(line, 'K')) {
      out += "Q:1/4=" + std::to_string(tune.tempo) + "\n" + line + "\n";
      out += "%%MIDI program " + std::to_string(tune.melody) + "\n";
      out += "%%MIDI chordprog " + std::to_string(tune.chords) + "\n";
      out += "%%MIDI bassprog " + std::to_string(tune.bass) + "\n";
      out += "%%MIDI chordvol 58\n%%MIDI bassvol 78\n";
      inBody = true;
      continue;
    }
    out += line + "\n";
  }
  return out;
}

// Uses the first M: line only; 6/8 gives 4 * 6 / 8 = 3 quarters. A missing or unreadable metre
// gives 0, which loopTicks turns into "no loop".
double barQuarters(const std::string& abc) {
  std::istringstream lines(abc);
  std::string line;
  while (std::getline(lines, line)) {
    if (!isField(line, 'M')) continue;
    int top = 0, bottom = 0;
    if (line.find("C|") != std::string::npos) return 2.0;
    if (line.find('C') != std::string::npos) return 4.0;
    if (std::sscanf(line.c_str() + 2, " %d/%d", &top, &bottom) == 2 && top > 0 && bottom > 0) return 4.0 * top / bottom;
    return 0;
  }
  return 0;
}

bool readMidiLength(const std::string& bytes, MidiLength& length, std::string& error) {
  Reader in{bytes};
  if (fourCC(in) != "MThd" || in.number(4) != 6) {
    error = "not a MIDI file";
    return false;
  }
  in.number(2);  // format
  std::uint32_t tracks = in.number(2);
  std::uint32_t division = in.number(2);
  // With the top bit set the division counts time-code frames, not ticks per quarter note, and the
  // sums below would not hold.
  if (division == 0 || division & 0x8000) {
    error = "MIDI file without ticks per quarter note";
    return false;
  }
  // The MIDI default of 120 quarter notes a minute applies until a track sets its own; a tempo at
  // tick 0 overwrites this entry.
  std::map<long, std::uint32_t> tempos{{0, 500000}};
  long last = 0;
  for (std::uint32_t t = 0; t < tracks && !in.bad; ++t) {
    std::string tag = fourCC(in);
    std::size_t size = in.number(4);
    std::size_t end = in.at + size;
    if (in.bad || tag != "MTrk" || end > bytes.size()) {
      in.bad = true;
      break;
    }
    // Tracks play together, so the piece is as long as its longest one.
    last = std::max(last, readTrack(in, end, tempos));
  }
  if (in.bad) {
    error = "MIDI file is cut short or malformed";
    return false;
  }
  length = {last, int(division), tempos};
  return true;
}

// Adds up the stretches between tempo changes. At 480 ticks a quarter, with 500000 from tick 0 and
// 1000000 from 960, tick 1440 is at 1 + 1 = 2 seconds. The entry at tick 0 from readMidiLength
// covers the beginning.
double MidiLength::secondsAt(long tick) const {
  double seconds = 0;
  for (auto it = tempos.begin(); it != tempos.end() && it->first < tick; ++it) {
    auto next = std::next(it);
    long until = next == tempos.end() ? tick : std::min(tick, next->first);
    seconds += double(until - it->first) * it->second / 1e6 / division;
  }
  return seconds;
}

// Rounds to whole bars and accepts a sixteenth of a bar of error, else returns 0. With bars of
// 1920 ticks, 15350 becomes 8 bars or 15360; 15600 is 240 off, more than 120, and is refused.
long loopTicks(const MidiLength& length, double barQuarters) {
  double bar = barQuarters * length.division;
  if (bar <= 0) return 0;
  long bars = std::lround(double(length.ticks) / bar);
  long ticks = std::lround(bars * bar);
  return bars > 0 && std::abs(length.ticks - ticks) <= bar / 16 ? ticks : 0;
}

// Notes still ringing at the end are added to the start, where they would sound when the loop
// repeats. The modulo wraps a tail longer than the loop, and the even loop size keeps left on left
// and right on right. loopFrames must not be 0.
void foldTail(std::vector<float>& stereo, std::size_t loopFrames) {
  std::size_t loop = loopFrames * 2;
  for (std::size_t i = loop; i < stereo.size(); ++i) stereo[i % loop] += stereo[i];
  stereo.resize(loop);
}

Levels measure(const std::vector<float>& stereo) {
  double sum = 0, peak = 0;
  for (float s : stereo) {
    sum += double(s) * s;
    peak = std::max(peak, double(std::fabs(s)));
  }
  double rms = stereo.empty() ? 0 : std::sqrt(sum / double(stereo.size()));
  return {decibels(rms), decibels(peak)};
}

void normalise(std::vector<float>& stereo) {
  Levels now = measure(stereo);
  if (now.peak < -150) return;  // silence stays silence
  // The smaller gain wins: if the loudness asks for 6 dB but the peak has only 4 left, the gain is
  // 4 and the factor 1.58. It can also be negative.
  float gain = std::min(kTargetRms - now.rms, kPeakLimit - now.peak);
  float factor = float(std::pow(10.0, gain / 20.0));
  for (float& s : stereo) s *= factor;
}

bool renderTune(const Tune& tune, const std::string& scorePath, const std::string& outputDir,
                const std::string& workDir, std::string& error) {
  std::string abc;
  if (!readFile(scorePath, abc)) {
    error = scorePath + ": cannot read";
    return false;
  }
  // Each output has a scratch folder of its own, so jobs running at once never share a file.
  std::string folder = tune.output;
  // "sounds/dance.mp3" gets the folder "sounds_dance.mp3".
  std::replace(folder.begin(), folder.end(), '/', '_');
  fs::path scratch = fs::path(workDir) / "music" / folder;
  fs::path target = fs::path(outputDir) / tune.output;
  std::error_code ec;
  fs::create_directories(scratch, ec);
  fs::create_directories(target.parent_path(), ec);
  // The errors of the calls above are ignored because only the outcome counts; folders that
  // already exist pass.
  if (!fs::is_directory(scratch) || !fs::is_directory(target.parent_path())) {
    error = "cannot make " + scratch.string() + " or " + target.parent_path().string();
    return false;
  }
  auto at = [&](const char* name) { return (scratch / name).string(); };

  if (!writeFile(at("tune.abc"), scoreWithSettings(abc, tune))) {
    error = at("tune.abc") + ": cannot write";
    return false;
  }
  std::string log;
  if (!runProgram({"abc2midi", at("tune.abc"), "-o", at("tune.mid")}, at("abc2midi.log"), error)) return false;
  readFile(at("abc2midi.log"), log);
  if (scoreProblems(log, error)) {
    error = scorePath + ": " + error;
    return false;
  }

  std::string midi;
  MidiLength length;
  if (!readFile(at("tune.mid"), midi) || !readMidiLength(midi, length, error)) {
    // readMidiLength sets a reason of its own; an empty one means the file could not be opened.
    error = scorePath + ": " + (error.empty() ? "abc2midi made no MIDI file" : error);
    return false;
  }
  long ticks = loopTicks(length, barQuarters(abc));
  if (ticks == 0) {
    error = scorePath + ": not a whole number of bars";
    return false;
  }
  // Measured at the rounded end of the last bar, not at the last MIDI event, so the repeat falls
  // on the beat.
  double seconds = length.secondsAt(ticks);
  if (seconds < kShortest) {
    error = scorePath + ": lasts " + std::to_string(seconds) + " s, under " + std::to_string(kShortest) + " s";
    return false;
  }
  std::size_t loopFrames = std::size_t(std::lround(seconds * kRate));

  // Renders to a file without MIDI input or a shell, as headerless little-endian floats that are
  // copied straight into memory below.
  if (!runProgram({"fluidsynth", "-n",          "-i", "-q",  "-R", "1",     "-C", "1",      "-r", std::to_string(kRate),
                   "-g",         "0.4",         "-T", "raw", "-O", "float", "-E", "little", "-F", at("tune.raw"),
                   kSoundFont,   at("tune.mid")},
                  at("fluidsynth.log"), error)) {
    return false;
  }
  std::string raw;
  readFile(at("tune.raw"), raw);
  fs::remove(at("tune.raw"), ec);
  // A frame is two 4-byte floats. A raw file that is missing or cut short ends here, before
  // foldTail would pad it with silence.
  if (raw.size() < loopFrames * 2 * sizeof(float)) {
    error = scorePath + ": fluidsynth rendered " + std::to_string(raw.size() / 8) + " frames, fewer than the loop";
    return false;
  }
  std::vector<float> stereo(raw.size() / sizeof(float));
  std::memcpy(stereo.data(), raw.data(), stereo.size() * sizeof(float));
  // Folding comes first, since adding the tail can raise the peak that normalise has to limit.
  foldTail(stereo, loopFrames);
  normalise(stereo);
  // normalise leaves silence alone, so it still shows up here.
  if (measure(stereo).peak < -60) {
    error = scorePath + ": renders as silence";
    return false;
  }

  if (!writeFile(at("loop.wav"), wavBytes(stereo))) {
    error = at("loop.wav") + ": cannot write";
    return false;
  }
  // The encoder notes its delay and padding in the first frame, which the game's decoder honours, so the decoded
  // loop has exactly the samples given here.
  std::string part = target.string() + ".part";
  // lame writes beside the target, and the rename puts the file in place only once it is complete;
  // a failed encoding leaves an earlier target as it was.
  if (!runProgram({"lame", "--quiet", "--noreplaygain", "--cbr", "-b", std::to_string(kBitrate), "-q", "2",
                   at("loop.wav"), part},
                  at("lame.log"), error)) {
    return false;
  }
  fs::rename(part, target, ec);
  if (ec) {
    error = target.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace bake::music
