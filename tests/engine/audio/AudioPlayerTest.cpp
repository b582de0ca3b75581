/*
 * Checks the length reader and the audio player on small sound files that the tests write into one
 * temporary folder. Most player tests use a virtual clock, where frames() moves the time and calls
 * update(), so endings fall at known moments. The later ones run on the real clock with a worker
 * that decodes, and poll through pumpUntil() instead. Both ways depend on update(): preload
 * answers and finish callbacks arrive from there. The player, the clock and the search paths are
 * shared by the whole process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <thread>

#include "audio/AudioPlayer.h"
#include "audio/SoundLength.h"
#include "core/Clock.h"
#include "core/Files.h"
#include "core/Log.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

// The folder is made once, on first use. mkdtemp fills in the X's in place, so the name must be a
// writable array, and the slash at the end lets callers append a file name directly.
const std::string& folder() {
  static const std::string dir = [] {
    char name[] = "/tmp/audio-test-XXXXXX";
    return std::string(mkdtemp(name)) + "/";
  }();
  return dir;
}

// Writing a name again replaces the old file. The temporary stream is closed by the end of the
// statement, so the file is complete when the function returns.
void writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream(folder() + name, std::ios::binary) << bytes;
}

// Appends the value lowest byte first on any machine, as WAV files need it: a 32-bit 16 becomes 10
// 00 00 00 in hex. Negative samples work too, since the widened value keeps its low bytes: -2 as
// 16 bits becomes FE FF.
template <class T>
void put(std::string& out, T value) {
  for (size_t i = 0; i < sizeof(T); ++i) out += char(uint64_t(value) >> (8 * i) & 0xFF);
}

// A mono 16-bit sine of `ms` milliseconds; returns the name to play it by.
std::string writeWav(const std::string& name, int ms, int rate = 22050) {
  // Multiplying first keeps short sounds from being rounded away: 22050 * 30 / 1000 gives 661
  // samples.
  int samples = rate * ms / 1000;
  std::string out = "RIFF";
  // The size counts what follows these first eight bytes: 36 bytes of header and two per sample.
  // For 500 ms at the default rate that is 36 + 22050.
  put<uint32_t>(out, 36 + samples * 2);
  out += "WAVEfmt ";
  // The format block is 16 bytes long: plain samples, one channel, samples per second, bytes per
  // second, bytes per sample and bits per sample.
  put<uint32_t>(out, 16);
  put<uint16_t>(out, 1);
  put<uint16_t>(out, 1);
  put<uint32_t>(out, rate);
  put<uint32_t>(out, rate * 2);
  put<uint16_t>(out, 2);
  put<uint16_t>(out, 16);
  out += "data";
  // This size sits at byte 40, right before the samples; the test of the unwritten size overwrites
  // it there.
  put<uint32_t>(out, samples * 2);
  // The peak of 8000 stays well inside the 16-bit range of 32767.
  for (int i = 0; i < samples; ++i) put<int16_t>(out, int16_t(8000 * std::sin(i * 0.06)));
  writeFile(name, out);
  return name;
}

// The same sine encoded by the command-line tools, or "" when the tool is not installed.
std::string writeEncoded(const std::string& name, int ms) {
  // The source is called half.mp3.wav, for example, so it does not overwrite a half.wav the same
  // test has written.
  auto wav = writeWav(name + ".wav", ms, 44100);
  bool mp3 = name.ends_with(".mp3");
  std::string tool = mp3 ? "lame" : "sox";
  // An empty name tells the callers to skip the format, so the tests still pass on a machine
  // without the encoders.
  if (std::system(("command -v " + tool + " >/dev/null").c_str()) != 0) return "";
  auto in = folder() + wav, out = folder() + name;
  auto command = mp3 ? "lame --quiet '" + in + "' '" + out + "'" : "sox '" + in + "' '" + out + "'";
  return std::system(command.c_str()) == 0 ? name : "";
}

std::string bytesOf(const std::string& name) {
  std::ifstream in(folder() + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The result is in seconds, and negative when no length can be read.
float lengthOf(const std::string& bytes) {
  return soundLength(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

AudioPlayer& player() { return AudioPlayer::instance(); }

// Frames of 1/60 s on the virtual clock, each ending with the player's update.
void frames(double seconds) {
  // Part of a frame counts as a whole one. The tiny subtraction keeps a product that lands a hair
  // above a whole number, through rounding, from adding a frame: 0.45 s is meant to be 27 frames.
  for (int i = 0; i < int(std::ceil(seconds * 60 - 1e-9)); ++i) {
    Clock::instance().advance(1.0 / 60);
    player().update();
  }
}

// Updates the real player until the condition holds; false after a deadline far beyond any real decoding.
bool pumpUntil(const std::function<bool()>& done) {
  // The deadline uses the steady clock of the system and not the engine's Clock, so it passes even
  // if the engine's time stands still. The short sleep leaves the worker time to decode.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    player().update();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    Files::instance().setSearchPaths({folder()});
    log::setMissingObserver([this](const std::string& what) { missing.push_back(what); });
    // The two lists complement each other: a sound that starts lands in started, a file that is
    // absent or cannot be decoded in missing.
    player().setPlayObserver([this](const std::string& path, bool loop) { started.emplace_back(path, loop); });
  }
  std::vector<std::string> missing;
  std::vector<std::pair<std::string, bool>> started;
};

// Nothing is played: sounds end when their length has passed on the clock.
class VirtualAudio : public Audio {
 protected:
  void SetUp() override {
    // The clock is switched before the base set-up, so it is already virtual when that first
    // touches the player.
    Clock::instance().useVirtual(0, 1);
    Audio::SetUp();
  }
};

}  // namespace

TEST(SoundLength, ReadsTheLengthOfEachFormatFromItsHeaders) {
  writeWav("half.wav", 500);
  for (std::string name : {"half.wav", "half.mp3", "half.ogg"}) {
    if (name != "half.wav" && writeEncoded(name, 500).empty()) continue;  // tool not installed
    auto bytes = bytesOf(name);
    // The margin leaves room for the padding that encoders add around the sound.
    EXPECT_NEAR(lengthOf(bytes), 0.5, 0.03) << name;
    // Forty bytes end just before the WAV's data size, so the full length must not be reported
    // from what is left. A negative answer passes as well as a very short one.
    EXPECT_LT(lengthOf(bytes.substr(0, 40)), 0.1) << name << " cut short";
  }
}

TEST(SoundLength, AWavWhoseSizeWasNeverWrittenEndsWithTheFile) {
  auto bytes = bytesOf(writeWav("open.wav", 500));
  // Taken at its word, this size would mean about 27 hours at 44100 bytes per second. The reader
  // must limit it to the bytes that are really there.
  bytes.replace(40, 4, "\xff\xff\xff\xff");
  EXPECT_NEAR(lengthOf(bytes), 0.5, 0.001);
}

TEST(SoundLength, OtherBytesHaveNoLength) {
  // The answer must be below zero; a length of 0 would not pass.
  for (std::string bytes : {std::string(), std::string("not a sound at all"), std::string("RIFF\4\0\0\0WAVE"),
                            std::string("OggS") + std::string(40, '\0'), std::string("\xff\xfb\x90\x64", 4)})
    EXPECT_LT(lengthOf(bytes), 0) << bytes;
}

// A failed play uses up no id, and stopping a sound does not free its id, so the third success
// gets 3. Exact ids can be expected only when the count starts afresh.
TEST_F(VirtualAudio, IdsStartAtOneAndGrowAndAMissingFileIsReportedOnce) {
  writeWav("a.wav", 100);
  EXPECT_EQ(player().play("a.wav"), 1);
  EXPECT_EQ(player().play("a.wav", true, 0.5f), 2);
  EXPECT_EQ(player().play("sounds/none.mp3"), AudioPlayer::kInvalidId);
  player().stop(2);
  EXPECT_EQ(player().play("a.wav"), 3);
  EXPECT_THAT(missing, ElementsAre("sounds/none.mp3"));
  EXPECT_THAT(started, ElementsAre(Pair("a.wav", false), Pair("a.wav", true), Pair("a.wav", false)));
}

// The failure is not remembered: each attempt fails and is reported again, and no sound is left
// behind in the count.
TEST_F(VirtualAudio, AnUndecodableFileGivesTheInvalidIdEachTime) {
  writeFile("bad.mp3", "this is text, not sound");
  EXPECT_EQ(player().play("bad.mp3"), AudioPlayer::kInvalidId);
  EXPECT_EQ(player().play("bad.mp3"), AudioPlayer::kInvalidId);
  EXPECT_THAT(missing, ElementsAre("bad.mp3", "bad.mp3"));
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(player().soundCount(), 0);
}

TEST_F(VirtualAudio, DurationsComeFromTheDecodedFile) {
  writeWav("half.wav", 500);
  for (std::string name : {"half.wav", "half.mp3", "half.ogg"}) {
    if (name != "half.wav" && writeEncoded(name, 500).empty()) continue;  // tool not installed
    int id = player().play(name);
    ASSERT_GT(id, 0) << name;
    // Much tighter than for the headers: 0.002 s is 88 samples at 44100, while one MP3 frame of
    // 1152 samples lasts 0.026 s. Encoder padding therefore must not count.
    EXPECT_NEAR(player().duration(id), 0.5, 0.002) << name;
  }
  EXPECT_LT(player().duration(999), 0);
}

TEST_F(VirtualAudio, AFinishCallbackRunsOnceWhenTheLengthHasPassed) {
  writeWav("half.wav", 500);
  std::vector<std::pair<int, std::string>> calls;
  int once = player().play("half.wav");
  int loop = player().play("half.wav", true);
  for (int id : {once, loop})
    player().setFinishCallback(id, [&](int id, const std::string& path) { calls.emplace_back(id, path); });

  // 27 frames reach 0.45 s, just short of the end; the six frames after that reach 0.55 s and pass
  // it.
  frames(0.45);
  EXPECT_TRUE(calls.empty());
  EXPECT_NEAR(player().currentTime(once), 0.45, 0.02);
  frames(0.1);
  EXPECT_THAT(calls, ElementsAre(Pair(once, "half.wav")));
  // A finished sound is forgotten, so its id now answers like one that was never given out.
  EXPECT_LT(player().duration(once), 0);
  EXPECT_LT(player().currentTime(once), 0);

  frames(2);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(player().isPlaying(loop));
  // The loop has run for 2.55 s by now, and its position starts over with each round, so it stays
  // below the length of 0.5 s. Starting over is not an ending, which is why calls still holds one
  // entry.
  EXPECT_LT(player().currentTime(loop), 0.5);
}

TEST_F(VirtualAudio, StoppedSoundsNeverFinish) {
  writeWav("half.wav", 500);
  // Three ways to end a sound from outside, all with the same result: no finish callback and an id
  // that is no longer known.
  const std::vector<std::function<void(int)>> stops = {
      [](int id) { player().stop(id); },
      [](int) { player().stopAll(); },
      [](int) { player().uncacheAll(); },
  };
  int calls = 0;
  for (size_t i = 0; i < stops.size(); ++i) {
    int id = player().play("half.wav");
    player().setFinishCallback(id, [&](int, const std::string&) { ++calls; });
    frames(0.1);
    stops[i](id);
    // Long enough for the sound to have ended by itself, so a callback left behind would show up
    // here.
    frames(1);
    EXPECT_EQ(calls, 0) << "way " << i;
    EXPECT_LT(player().duration(id), 0) << "way " << i;
  }
}

TEST_F(VirtualAudio, OneSoundMoreThanTheLimitStopsTheOldestThatDoesNotLoop) {
  writeWav("a.wav", 500);
  int loop = player().play("a.wav", true);
  int oldest = player().play("a.wav");
  // Counting from 2 takes in the loop and the oldest sound, so the player is exactly full
  // afterwards.
  for (int i = 2; i < AudioPlayer::kMaxSounds; ++i) player().play("a.wav");
  EXPECT_EQ(player().soundCount(), AudioPlayer::kMaxSounds);

  int extra = player().play("a.wav");
  EXPECT_GT(extra, 0);
  EXPECT_EQ(player().soundCount(), AudioPlayer::kMaxSounds);
  // The loop is older than the sound that was stopped, but loops are passed over when room is
  // made.
  EXPECT_TRUE(player().isPlaying(loop));
  EXPECT_FALSE(player().isPlaying(oldest));

  player().stopAll();
  // With nothing but loops there is no sound to give up, so the new one is refused and the count
  // stays the same.
  for (int i = 0; i < AudioPlayer::kMaxSounds; ++i) player().play("a.wav", true);
  EXPECT_EQ(player().play("a.wav"), AudioPlayer::kInvalidId);
  EXPECT_EQ(player().soundCount(), AudioPlayer::kMaxSounds);
}

TEST_F(VirtualAudio, PausedSoundsWaitAndGoOnWhereTheyStopped) {
  writeWav("half.wav", 500);
  int finished = 0;
  int a = player().play("half.wav");
  int b = player().play("half.wav");
  for (int id : {a, b}) player().setFinishCallback(id, [&](int, const std::string&) { ++finished; });
  frames(0.2);
  // One sound is paused on its own and then again with all the others, to see that resuming does
  // not need two steps.
  player().pause(a);
  player().pauseAll();
  frames(1);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(player().isPaused(a) && player().isPaused(b));
  EXPECT_NEAR(player().currentTime(a), 0.2, 0.02);

  player().resumeAll();  // the one paused on its own goes on too
  EXPECT_FALSE(player().isPaused(a) || player().isPaused(b));
  // The paused second does not count: 0.2 + 0.25 = 0.45 s is still short of the end, and 0.1 s
  // more passes it for both.
  frames(0.25);
  EXPECT_EQ(finished, 0);
  frames(0.1);
  EXPECT_EQ(finished, 2);
}

TEST_F(VirtualAudio, AFinishCallbackMayStartTheNextSound) {
  writeWav("first.wav", 200);
  writeWav("second.wav", 200);
  int next = 0;
  int first = player().play("first.wav");
  // The callback runs inside update(), so the player's set of sounds changes while an update is
  // under way. It has to cope with that and keep the new sound.
  player().setFinishCallback(first, [&](int, const std::string&) { next = player().play("second.wav"); });
  // The first sound ends after 0.2 s, which leaves the second one still playing at the check.
  frames(0.25);
  EXPECT_GT(next, first);
  EXPECT_TRUE(player().isPlaying(next));
  EXPECT_THAT(started, ElementsAre(Pair("first.wav", false), Pair("second.wav", false)));
}

TEST_F(VirtualAudio, PreloadAnswersInTheNextUpdateAndUncachingForgets) {
  writeWav("a.wav", 300);
  writeWav("b.wav", 300);
  writeFile("bad.ogg", "OggS but nothing after");
  std::vector<std::pair<std::string, bool>> answers;
  // Each callback copies its name, since the loop variable is gone by the time the answer comes.
  // Even failures must wait for update(), so callers can rely on not being called back from within
  // preload().
  for (std::string name : {"a.wav", "b.wav", "none.wav", "bad.ogg"})
    player().preload(name, [&answers, name](bool ok) { answers.emplace_back(name, ok); });
  EXPECT_TRUE(answers.empty());
  player().update();
  EXPECT_THAT(answers,
              ElementsAre(Pair("a.wav", true), Pair("b.wav", true), Pair("none.wav", false), Pair("bad.ogg", false)));
  EXPECT_THAT(missing, ElementsAre("none.wav", "bad.ogg"));
  EXPECT_TRUE(player().isCached("a.wav"));

  int a = player().play("a.wav", true);
  // Dropping the cached sounds also stops those being played, including loops.
  player().uncacheAll();
  EXPECT_FALSE(player().isCached("a.wav"));
  EXPECT_FALSE(player().isCached("b.wav"));
  EXPECT_FALSE(player().isPlaying(a));
  EXPECT_GT(player().play("a.wav"), 0);  // decoded again
  EXPECT_TRUE(player().isCached("a.wav"));
}

// After shutdown() there is no mixer to decode with, so the length comes from the file's headers.
// That is why the margin is the wide 0.03 s again.
TEST_F(VirtualAudio, WithoutAMixerSoundsAreTimedByTheirHeaders) {
  writeWav("half.wav", 500);
  auto mp3 = writeEncoded("half.mp3", 500);
  player().shutdown();
  ASSERT_FALSE(player().hasMixer());
  int finished = 0;
  for (std::string name : {std::string("half.wav"), mp3}) {
    if (name.empty()) continue;
    int id = player().play(name);
    ASSERT_GT(id, 0) << name;
    EXPECT_NEAR(player().duration(id), 0.5, 0.03) << name;
    player().setFinishCallback(id, [&](int, const std::string&) { ++finished; });
  }
  frames(0.6);
  EXPECT_EQ(finished, mp3.empty() ? 1 : 2);
}

// On the real clock, with the dummy driver of the tests: decoding runs on the worker.

TEST_F(Audio, PreloadDecodesOffTheMainThreadAndAnswersOnIt) {
  ASSERT_TRUE(player().hasMixer());
  std::vector<std::string> names = {writeWav("a.wav", 300), writeWav("b.wav", 300), "none.wav"};
  std::vector<std::pair<std::string, bool>> answers;
  auto main = std::this_thread::get_id();
  // Combined over all answers, so a single one on another thread leaves it false.
  bool onMain = true;
  for (const auto& name : names)
    player().preload(name, [&, name](bool ok) {
      onMain = onMain && std::this_thread::get_id() == main;
      answers.emplace_back(name, ok);
    });
  // Not a race: however fast the worker is, answers are handed over in update(), and none has run
  // yet.
  EXPECT_TRUE(answers.empty());
  ASSERT_TRUE(pumpUntil([&] { return answers.size() == 3; }));
  EXPECT_TRUE(onMain);
  EXPECT_THAT(answers,
              ::testing::UnorderedElementsAre(Pair("a.wav", true), Pair("b.wav", true), Pair("none.wav", false)));
  EXPECT_TRUE(player().isCached("a.wav") && player().isCached("b.wav"));
}

TEST_F(Audio, ASoundOnTheMixerFinishesUnlessStopped) {
  writeWav("short.wav", 50);
  writeWav("long.wav", 2000);
  // The loop is shorter than the sound waited for and starts over before that one ends, so a loop
  // wrongly reported as finished would show up in the list.
  writeWav("loop.wav", 30);
  std::vector<int> finished;
  auto note = [&](int id, const std::string&) { finished.push_back(id); };
  int stopped = player().play("long.wav");
  int loop = player().play("loop.wav", true);
  int once = player().play("short.wav");
  EXPECT_GE(player().duration(once), 0);  // known while it decodes
  for (int id : {stopped, loop, once}) player().setFinishCallback(id, note);
  // Stopped after its callback was set, so that the silence is due to stop() and not to a missing
  // callback.
  player().stop(stopped);

  ASSERT_TRUE(pumpUntil([&] { return !finished.empty(); }));
  EXPECT_THAT(finished, ElementsAre(once));
  EXPECT_TRUE(player().isPlaying(loop));
  EXPECT_NEAR(player().duration(loop), 0.03, 0.001);
  EXPECT_LT(player().duration(once), 0);
}

TEST_F(Audio, APausedSoundWaitingForItsFileStartsOnlyWhenResumed) {
  writeWav("short.wav", 50);
  int finished = 0;
  int id = player().play("short.wav");
  player().setFinishCallback(id, [&](int, const std::string&) { ++finished; });
  // Paused straight after play(), before any update, so the pause must hold when the decoded file
  // arrives.
  player().pause(id);
  ASSERT_TRUE(pumpUntil([&] { return player().isCached("short.wav"); }));
  // The file is ready now; a few more updates give the player the chance to start the sound by
  // mistake.
  for (int i = 0; i < 5; ++i) player().update();
  EXPECT_EQ(finished, 0);
  EXPECT_NEAR(player().currentTime(id), 0, 1e-6);
  player().resume(id);
  ASSERT_TRUE(pumpUntil([&] { return finished == 1; }));
}

TEST(AudioDevice, AnUnknownDriverFallsBackToSilentMixing) {
  // SDL reads the variable when it opens the audio, so it has to be set before this test touches
  // the player.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Files::instance().setSearchPaths({folder()});
  EXPECT_TRUE(player().hasMixer());
  int finished = 0;
  int id = player().play(writeWav("short.wav", 50));
  player().setFinishCallback(id, [&](int, const std::string&) { ++finished; });
  // Nothing can be heard, but time must still pass for the sound; otherwise the callback would not
  // come and the wait would run into its deadline.
  ASSERT_TRUE(pumpUntil([&] { return finished == 1; }));
}
