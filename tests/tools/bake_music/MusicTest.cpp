/*
 * Checks the path from a music table and its scores to finished loops: planning the jobs, writing
 * the table's settings into a score, measuring the MIDI that abc2midi makes, folding and levelling
 * samples, and rendering one real tune that is then decoded with SDL_mixer. The real-art tests
 * read from ART_DIR, and tests that write files put them in a Scratch folder. midiOf gives the
 * real-score tests a loop length measured apart from the job that renders the music. The tests
 * that convert or render scores need the external programs to be installed.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Music.h"
#include "Render.h"
#include "common/Run.h"

namespace fs = std::filesystem;
using namespace bake;
using namespace bake::music;

namespace {

// A temporary folder that lives as long as the object. Its name comes from the process id, so test
// processes running side by side stay apart, but two objects alive in one process would share the
// folder and the first to go would delete it for both. Keep one at a time.
struct Scratch {
  fs::path dir;
  Scratch() {
    dir = fs::temp_directory_path() / ("bake_music_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  ~Scratch() { fs::remove_all(dir); }
  std::string at(const std::string& name) const { return (dir / name).string(); }
};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string artDir() { return ART_DIR; }

std::vector<Tune> realTunes() {
  bake::Plan plan;
  auto tunes = readTunes(artDir() + "/music/music.json", plan);
  EXPECT_THAT(plan.errors, testing::IsEmpty());
  return tunes;
}

// The score as the baker hands it to abc2midi, turned into MIDI; the log says what abc2midi thought of it.
MidiLength midiOf(const Tune& tune, const Scratch& scratch, std::string& log) {
  std::string abc = readAll(artDir() + "/music/" + tune.score);
  // The settings go in before conversion because the table's tempo replaces the score's own, and
  // the measured seconds depend on it.
  writeAll(scratch.at("tune.abc"), scoreWithSettings(abc, tune));
  std::string error;
  // EXPECT is used instead of ASSERT because a fatal assertion needs a function that returns void;
  // on failure the function carries on and returns whatever length it has.
  EXPECT_TRUE(runProgram({"abc2midi", scratch.at("tune.abc"), "-o", scratch.at("tune.mid")}, scratch.at("log"), error))
      << error;
  log = readAll(scratch.at("log"));
  MidiLength length;
  EXPECT_TRUE(readMidiLength(readAll(scratch.at("tune.mid")), length, error)) << error;
  return length;
}

}  // namespace

TEST(MusicPlan, MakesEveryPieceTheGamePlaysFromAScoreOfItsOwn) {
  // The jobs are planned but not run, so the output and work folders need not exist.
  bake::Context context{artDir(), "/unused/out", "/unused/work", ""};
  bake::Plan plan;
  bake::planMusic(context, plan);
  EXPECT_THAT(plan.errors, testing::IsEmpty());

  std::set<std::string> outputs, scores;
  for (auto& job : plan.jobs) {
    ASSERT_EQ(job.outputs.size(), 1u);
    outputs.insert(job.outputs[0]);
    // The first input of a job is its score. Shared scores collapse in the set, which is how the
    // size comparison at the end notices them.
    scores.insert(job.inputs.at(0));
    EXPECT_TRUE(fs::is_regular_file(job.inputs.at(0))) << job.inputs.at(0);
    EXPECT_THAT(job.inputs, testing::Contains(std::string(kSoundFont)));
  }
  EXPECT_EQ(outputs, std::set<std::string>(gameMusic().begin(), gameMusic().end()));
  EXPECT_EQ(scores.size(), plan.jobs.size()) << "two pieces share a score";
}

TEST(MusicPlan, FailsOnTablesThatCannotMakeTheMusic) {
  Scratch scratch;
  fs::create_directories(scratch.dir / "music");
  auto table = (scratch.dir / "music" / "music.json").string();
  // Overwrites the one table on each call and plans into a fresh Plan, so no errors carry over
  // from an earlier call.
  auto planFor = [&](const std::string& json) {
    writeAll(table, json);
    bake::Plan plan;
    bake::planMusic({scratch.dir.string(), "", "", ""}, plan);
    return plan.errors;
  };
  // A valid row for one output. On its own it leaves the game's other pieces without a tune, and
  // used twice it makes one score serve two outputs.
  std::string row = R"({"output": "sounds/bg_music_1.mp3", "score": "a.abc", "tempo": 120, "melody": 0, "chords": 0,
                        "bass": 32})";
  writeAll(scratch.at("music/a.abc"), "X:1\n");
  using testing::Contains;
  using testing::HasSubstr;
  EXPECT_THAT(planFor(R"({"tunes": [)" + row + "]}"), Contains(HasSubstr("sounds/dance.mp3: the game plays it")));
  EXPECT_THAT(planFor(R"({"tunes": [)" + row + "," + row + "]}"), Contains(HasSubstr("a.abc: serves two outputs")));
  // Holds two mistakes at once, a missing score and a program of 300; both must be reported, so
  // planning may not stop at the first error.
  EXPECT_THAT(planFor(R"({"tunes": [{"output": "sounds/x.mp3", "score": "gone.abc", "tempo": 120, "melody": 300,
                          "chords": 0, "bass": 0}]})"),
              testing::AllOf(Contains(HasSubstr("gone.abc: missing score")), Contains(HasSubstr("programs 0 to 127"))));
  EXPECT_THAT(planFor("not json"), Contains(HasSubstr("not a table")));
}

TEST(MusicScores, ParseCleanlyIntoWholeBarsOfAtLeastSixteenSeconds) {
  Scratch scratch;
  for (auto& tune : realTunes()) {
    SCOPED_TRACE(tune.score);
    std::string log;
    MidiLength length = midiOf(tune, scratch, log);
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("Warning")));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("Error")));
    // loopTicks answers 0 when the tune does not fill whole bars, hence the check for more than 0
    // before ticks is turned into seconds.
    long ticks = loopTicks(length, barQuarters(readAll(artDir() + "/music/" + tune.score)));
    ASSERT_GT(ticks, 0) << "not a whole number of bars";
    EXPECT_GE(length.secondsAt(ticks), kShortest);
  }
}

TEST(MusicScores, AJobRefusesAScoreThatCannotLoop) {
  struct Case {
    const char* body;
    const char* error;
  };
  // With L:1/8 in 4/4 a bar holds 8 eighths and lasts 2 s at tempo 120. The first body's second
  // bar has 10 eighths. The second body is 4 bars, so 8 s. The third is a quarter-note pickup plus
  // 8 bars, 33 quarters, which is long enough but not a multiple of 4.
  const Case cases[] = {
      {"C2D2 E2F2|G2A2 B2c2 d2|c8|c8|c8|c8|c8|c8|c8|", "Warning"},    // a bar too long
      {"C2D2 E2F2|G2A2 B2c2|c8|c8|", "under 16"},                     // 8 s at 120
      {"G2|c8|c8|c8|c8|c8|c8|c8|c8|", "not a whole number of bars"},  // a pickup with nothing to fill it
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.body);
    Scratch scratch;
    fs::create_directories(scratch.dir / "music");
    writeAll(scratch.at("music/a.abc"), std::string("X:1\nT:t\nM:4/4\nL:1/8\nK:C\n") + c.body + "\n");
    Tune tune{"sounds/a.mp3", "a.abc", 120, 0, 0, 32};
    std::string error;
    EXPECT_FALSE(renderTune(tune, scratch.at("music/a.abc"), scratch.at("out"), scratch.at("work"), error));
    EXPECT_THAT(error, testing::HasSubstr(c.error));
    // A refused score must leave no file at the output path.
    EXPECT_FALSE(fs::exists(scratch.at("out/sounds/a.mp3")));
  }
}

TEST(MusicRun, ReportsProgramsThatFailOrCannotStart) {
  Scratch scratch;
  std::string error;
  EXPECT_TRUE(runProgram({"sh", "-c", "echo said; echo moaned >&2"}, scratch.at("log"), error)) << error;
  // The log takes both standard output and standard error, in the order they were written.
  EXPECT_EQ(readAll(scratch.at("log")), "said\nmoaned\n");
  EXPECT_FALSE(runProgram({"false"}, scratch.at("log"), error));
  EXPECT_THAT(error, testing::HasSubstr("exited with 1"));
  // A program that cannot be started is told apart from one that ran and returned an error code.
  EXPECT_FALSE(runProgram({"no-such-program-here"}, scratch.at("log"), error));
  EXPECT_THAT(error, testing::HasSubstr("cannot start no-such-program-here"));
  EXPECT_FALSE(runProgram({}, scratch.at("log"), error));
}

TEST(MusicScores, SettingsOfTheTableReachTheScore) {
  // After the two names come tempo, melody, chords and bass, as the expected Q, program, chordprog
  // and bassprog lines below show.
  Tune tune{"sounds/x.mp3", "x.abc", 99, 40, 105, 32};
  std::string abc = scoreWithSettings("X:1\nQ:1/4=60\nM:6/8\nL:1/8\nK:G\nGAB|\n", tune);
  EXPECT_THAT(abc, testing::Not(testing::HasSubstr("Q:1/4=60")));
  // K: closes the header of an ABC tune, so the tempo has to stand before it, and the MIDI lines
  // follow it ahead of the first note.
  EXPECT_THAT(abc, testing::HasSubstr("Q:1/4=99\nK:G\n%%MIDI program 40\n%%MIDI chordprog 105\n%%MIDI bassprog 32\n"));
  EXPECT_THAT(abc, testing::EndsWith("GAB|\n"));
  // A 6/8 bar is six eighths, or 6 * 4 / 8 = 3 quarters, the same as 3/4. A score without an M:
  // line gives 0, which stands for an unknown bar length.
  EXPECT_DOUBLE_EQ(barQuarters(abc), 3.0);
  EXPECT_DOUBLE_EQ(barQuarters("M:3/4\n"), 3.0);
  EXPECT_DOUBLE_EQ(barQuarters("M:C\n"), 4.0);
  EXPECT_DOUBLE_EQ(barQuarters("K:C\n"), 0.0);
}

TEST(MusicMidi, LengthFollowsTheTempoMapAndRunningStatus) {
  // Two tracks at 96 ticks a quarter: the tempo track halves the speed after one quarter; the note track lasts
  // 3 quarters and uses running status for its second note.
  std::string header = std::string("MThd\0\0\0\6\0\1\0\2\0\x60", 14);
  // The explicit byte counts matter: the data contains zero bytes, and a string built from the
  // bare literal would end at the first one. Change a count together with its bytes.
  std::string tempo = std::string("\x00\xff\x51\x03\x07\xa1\x20", 7) +  // 500000 us a quarter
                      std::string("\x60\xff\x51\x03\x0f\x42\x40", 7) +  // then 1000000 us
                      std::string("\x00\xff\x2f\x00", 4);
  std::string notes = std::string("\x00\x90\x3c\x40\x60\x3c\x00\x00\x3e\x40\x81\x40\x3e\x00\x00\xff\x2f\x00", 18);
  // Writes the track length as one byte after three zeros, so a body has to stay under 256 bytes.
  auto track = [](const std::string& body) { return std::string("MTrk\0\0\0", 7) + char(body.size()) + body; };
  MidiLength length;
  std::string error;
  ASSERT_TRUE(readMidiLength(header + track(tempo) + track(notes), length, error)) << error;
  EXPECT_EQ(length.ticks, 288);
  EXPECT_EQ(length.division, 96);
  // The first 96 ticks last 0.5 s and the other 192 are two quarters at 1 s each, 2.5 s in all.
  // Tick 48 is half of the first quarter, so 0.25 s.
  EXPECT_DOUBLE_EQ(length.secondsAt(288), 0.5 + 2 * 1.0);
  EXPECT_DOUBLE_EQ(length.secondsAt(48), 0.25);

  // In 3/4 the 288 ticks are one bar; a few ticks more still are, a quarter more is not.
  EXPECT_EQ(loopTicks(length, 3.0), 288);
  // A bar is 3 * 96 = 288 ticks. 300 is 12 over, an eighth of a quarter, and is rounded back to
  // the bar; 384 is a whole quarter over and gives 0.
  length.ticks = 300;
  EXPECT_EQ(loopTicks(length, 3.0), 288);
  length.ticks = 288 + 96;
  EXPECT_EQ(loopTicks(length, 3.0), 0);

  for (auto bad : {std::string("RIFF"), header + track(notes).substr(0, 12), header + "MTrk\0\0\0\x40" + notes}) {
    EXPECT_FALSE(readMidiLength(bad, length, error)) << bad.size();
  }
}

TEST(MusicLoop, TailRingsOnTheStartAndLevelsMeetTheTargets) {
  // Three frames of loop and two frames of tail, left and right apart.
  std::vector<float> stereo = {1, -1, 2, -2, 3, -3, 10, -10, 20, -20};
  // The tail's two frames are added to the first two frames, channel by channel: 1 + 10 and -1 -
  // 10 open the result. The third frame has no tail to take, and the vector shrinks from 10
  // samples to 6.
  foldTail(stereo, 3);
  EXPECT_EQ(stereo, (std::vector<float>{11, -11, 22, -22, 3, -3}));

  std::vector<float> sine(2 * kRate);
  // The integer division i / 2 gives both samples of a frame the same value, so left and right
  // carry the same sine.
  for (std::size_t i = 0; i < sine.size(); ++i) sine[i] = 0.5f * float(std::sin(double(i / 2) * 0.05));
  normalise(sine);
  EXPECT_NEAR(measure(sine).rms, kTargetRms, 0.05);

  std::vector<float> spiky(2 * kRate, 0.01f);
  // One loud sample among quiet ones: lifting the average to its target would push this peak past
  // kPeakLimit, so the gain stops at the peak and the average stays below target.
  spiky[100] = 0.9f;
  normalise(spiky);
  EXPECT_NEAR(measure(spiky).peak, kPeakLimit, 0.05);
  EXPECT_LT(measure(spiky).rms, kTargetRms);
}

// Decodes with the game's mixer, the way the game loads a loop.
std::vector<float> decodeAsTheGame(const std::string& path) {
  std::vector<float> out;
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // decoding needs no sound card
  // Mix_LoadWAV converts to the format of the opened device, so opening it at kRate in 16-bit
  // stereo fixes what the samples mean. If the device cannot be opened, the empty result fails the
  // caller's length check.
  if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) return out;
  Mix_Init(MIX_INIT_MP3);
  if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
    auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
    // alen counts bytes and a sample takes two. Dividing by 32768 maps the samples to -1 up to
    // just under 1.
    for (Uint32 i = 0; i < chunk->alen / 2; ++i) out.push_back(samples[i] / 32768.0f);
    Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  SDL_Quit();
  return out;
}

TEST(MusicLoop, ARenderedTuneDecodesToASeamlessLoudEnoughLoop) {
  Scratch scratch;
  auto tunes = realTunes();
  auto it = std::find_if(tunes.begin(), tunes.end(), [](auto& t) { return t.output == "sounds/bg_music_3.mp3"; });
  ASSERT_NE(it, tunes.end());
  std::string log;
  MidiLength length = midiOf(*it, scratch, log);
  long ticks = loopTicks(length, barQuarters(readAll(artDir() + "/music/" + it->score)));
  // The expected length comes from the MIDI alone, rounded to the nearest frame, so it does not
  // depend on the renderer under test.
  std::size_t frames = std::size_t(std::lround(length.secondsAt(ticks) * kRate));

  bake::Plan plan;
  bake::planMusic({artDir(), scratch.at("out"), scratch.at("work"), ""}, plan);
  auto job = std::find_if(plan.jobs.begin(), plan.jobs.end(), [&](auto& j) { return j.outputs[0] == it->output; });
  ASSERT_NE(job, plan.jobs.end());
  std::string error;
  ASSERT_TRUE(job->run({artDir(), scratch.at("out"), scratch.at("work"), ""}, error)) << error;
  // The working file with the .part ending must be gone once the job has succeeded.
  EXPECT_FALSE(fs::exists(scratch.at("out/" + it->output + ".part")));

  std::vector<float> pcm = decodeAsTheGame(scratch.at("out/" + it->output));
  // Two samples a frame, with no tolerance: MP3 encoding adds padding, and any of it left in the
  // decoded sound would be heard as a gap at each repeat.
  ASSERT_EQ(pcm.size(), 2 * frames) << "decoded length differs from the loop";
  EXPECT_GE(double(frames) / kRate, kShortest);
  Levels levels = measure(pcm);
  // The tolerance is wider than the 0.05 used for normalise because MP3 is lossy and shifts the
  // levels a little.
  EXPECT_NEAR(levels.rms, kTargetRms, 1.5);
  EXPECT_LT(levels.peak, -1.0f);

  // No gap: the first and last hundredth of a second sound, and stepping from the last frame to the first is no
  // bigger than the steps that the music makes anyway.
  auto edge = [&](std::size_t from) {
    // Takes 441 frames of two samples, which is a hundredth of a second at 44100 frames a second.
    return measure(std::vector<float>(pcm.begin() + long(from), pcm.begin() + long(from + 2 * 441))).rms;
  };
  EXPECT_GT(edge(0), -50.0f);
  EXPECT_GT(edge(pcm.size() - 2 * 441), -50.0f);
  std::vector<float> steps;
  // Samples two apart belong to the same channel in neighbouring frames.
  for (std::size_t i = 2; i < pcm.size(); ++i) steps.push_back(std::fabs(pcm[i] - pcm[i - 2]));
  std::sort(steps.begin(), steps.end());
  // The 99th percentile: of 1000 sorted steps it is the one at index 990. The seam may be as big
  // as that, but a jump that would stand out from the music fails.
  float typical = steps[steps.size() * 99 / 100];
  for (int c = 0; c < 2; ++c) EXPECT_LE(std::fabs(pcm[std::size_t(c)] - pcm[pcm.size() - 2 + std::size_t(c)]), typical);
}
