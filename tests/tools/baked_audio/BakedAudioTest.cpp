/*
 * Decodes every MP3 under the resources folder through SDL_mixer and checks its length, loudness
 * and peak, and for the number voices how soon the sound starts. The fixture opens the mixer once
 * for the suite; decode() depends on that, because Mix_LoadWAV converts to the format of the open
 * device. Each file's figures go into a fresh Measure.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;

// The defaults describe silence: -200 dB stands in for minus infinity, and startMs stays -1 when
// no sample passes the threshold.
struct Measure {
  double seconds = 0, peakDb = -200, rmsDb = -200, startMs = -1;
};

double toDb(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -200; }

// Decodes as the game does: the whole file into a chunk of the mixer's format (16-bit stereo at 44.1 kHz).
bool decode(const std::string& path, Measure& m) {
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) return false;
  auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
  size_t count = chunk->alen / sizeof(int16_t);
  double sum = 0, peak = 0;
  // A voice has started at the first sample above -50 dBFS.
  const double threshold = std::pow(10, -50 / 20.0);
  for (size_t i = 0; i < count; ++i) {
    double v = samples[i] / 32768.0;
    sum += v * v;
    peak = std::max(peak, std::abs(v));
    // Left and right samples alternate, so i / 2 is the frame: sample 4410 is frame 2205, which is
    // 50 ms.
    if (m.startMs < 0 && std::abs(v) > threshold) m.startMs = 1000.0 * double(i / 2) / kRate;
  }
  m.seconds = double(count / 2) / kRate;
  m.peakDb = toDb(peak);
  m.rmsDb = count ? toDb(std::sqrt(sum / double(count))) : -200;
  Mix_FreeChunk(chunk);
  return true;
}

class BakedAudio : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    SDL_Quit();
  }
};

bool isVoice(const std::string& relative) {
  return relative.rfind("number/", 0) == 0 || relative.rfind("sounds/number/", 0) == 0;
}

}  // namespace

TEST_F(BakedAudio, EverySoundLoadsIsHeardDoesNotClipAndVoicesStartAtOnce) {
  std::vector<std::string> files;
  for (auto& entry : fs::recursive_directory_iterator(RESOURCES_DIR))
    if (entry.path().extension() == ".mp3") files.push_back(entry.path().string());
  ASSERT_GE(files.size(), 495u) << "the voices alone are 495 files";
  size_t voices = 0;
  for (const auto& file : files) {
    auto relative = fs::relative(file, RESOURCES_DIR).string();
    Measure m;
    ASSERT_TRUE(decode(file, m)) << relative << ": " << Mix_GetError();
    EXPECT_GT(m.seconds, 0.05) << relative;
    EXPECT_GT(m.rmsDb, -45) << relative << " is silent";
    // -1 dB is an amplitude of about 0.89, or some 29200 of 32768, so a peak has to stay a little
    // below full scale.
    EXPECT_LT(m.peakDb, -1) << relative << " clips";
    if (isVoice(relative)) {
      ++voices;
      EXPECT_GE(m.startMs, 0) << relative;
      EXPECT_LE(m.startMs, 50) << relative << " starts late";
    }
  }
  // An exact count, so voices moved to a folder isVoice() does not know cannot skip the start
  // checks unnoticed.
  EXPECT_EQ(voices, 495u);
}
