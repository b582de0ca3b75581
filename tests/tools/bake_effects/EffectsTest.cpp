#include <SDL.h>
#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Effects.h"
#include "Recipe.h"
#include "Shape.h"

namespace fs = std::filesystem;
using namespace bake::effects;
using testing::IsEmpty;

namespace {

const std::string kTable = std::string(ART_DIR) + "/effects/effects.json";

struct Scratch {
  fs::path dir = fs::temp_directory_path() / ("bake_effects_" + std::to_string(::getpid()));
  Scratch() { fs::create_directories(dir); }
  ~Scratch() { fs::remove_all(dir); }
  std::string at(const std::string& name) const { return (dir / name).string(); }
};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bake::Plan planOf(const std::string& artDir) {
  bake::Context context{artDir, "", "", ""};
  bake::Plan plan;
  bake::planEffects(context, plan);
  return plan;
}

std::map<std::string, Sound> tableByPath() {
  std::vector<std::string> errors;
  std::map<std::string, Sound> byPath;
  for (auto& sound : readTable(kTable, errors)) byPath[sound.path] = sound;
  EXPECT_THAT(errors, IsEmpty());
  return byPath;
}

// Decodes with the game's mixer, as the game loads an effect: mono float at the effects' rate.
std::vector<float> decodeAsTheGame(const std::string& path) {
  std::vector<float> out;
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_F32SYS, 1, 1024) != 0) return out;
  Mix_Init(MIX_INIT_MP3);
  if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
    auto* samples = reinterpret_cast<const float*>(chunk->abuf);
    out.assign(samples, samples + chunk->alen / sizeof(float));
    Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  SDL_Quit();
  return out;
}

// The names the game builds sound paths from; each must have its own file.
const char* const kThemes[] = {"banana", "bubble", "egg",  "firework", "flower",
                               "grass",  "light",  "rain", "rocket",   "train"};

// Each phone animal must have finished before the hang-up that follows it.
const std::map<std::string, double> kPhoneAnswers = {
    {"turtle4phone", 2.5}, {"seahorse4phone", 6.5}, {"swan4phone", 4.5}, {"eagle4phone", 7.5},
    {"parrot4phone", 7.5}, {"rabbit4phone", 4.5},   {"fox4phone", 4.5},  {"mouse4phone", 8.5},
    {"bear4phone", 4.5},   {"snake4phone", 5.5},    {"hello", 2.0}};

// The tap and periodic sounds of the thirty pictures (SNOWMAN and SMILEFLOWER borrow, BANANA has none of its own).
const char* const kPictureSounds[] = {"eat_apple", "done_apple",    "boat_up",   "boat_down",  "FLOWER",      "HEART",
                                      "gift",      "BEARBALL",      "BELL",      "STAR",       "BUTTERFLY",   "YACHT",
                                      "DINOSAUR",  "CAT",           "sound_cat", "CHICKEN",    "click_whale", "WHALE",
                                      "HIPPO",     "BEARCANDY",     "LION",      "SWAN",       "RACCOON",     "PENGUIN",
                                      "SQUIRREL",  "done_squirrel", "KANGAROO",  "SCRARECROW", "HAPPYFLOWER", "HORSE"};

}  // namespace

TEST(EffectsPlan, OneJobPerListedSoundEachWithItsOwnRecipe) {
  auto plan = planOf(ART_DIR);
  ASSERT_THAT(plan.errors, IsEmpty());
  auto table = tableByPath();
  ASSERT_EQ(plan.jobs.size(), table.size()) << "a row is listed twice or was dropped";
  std::set<std::string> outputs, recipes;
  for (const auto& job : plan.jobs) {
    ASSERT_EQ(job.outputs.size(), 1u);
    EXPECT_TRUE(outputs.insert(job.outputs[0]).second) << job.outputs[0];
    EXPECT_TRUE(recipes.insert(job.recipe).second) << job.outputs[0] << " is made exactly like another sound";
    EXPECT_TRUE(job.run) << job.outputs[0];
  }
  std::vector<std::string> expected = {"sounds/click.mp3",
                                       "sounds/wrong.mp3",
                                       "sounds/applause.mp3",
                                       "sounds/baloonPop.mp3",
                                       "sounds/tornado.mp3",
                                       "sounds/phone/sound12.mp3",
                                       "sounds/phone/noanswer.mp3",
                                       "sounds/phone/phone-busy.mp3",
                                       "sounds/phone/phone_pick_up.mp3",
                                       "sounds/phone/phone_hang_up.mp3"};
  for (const char* theme : kThemes) expected.push_back(std::string("sounds/number_spine/") + theme + "_move.mp3");
  for (const auto& [name, wait] : kPhoneAnswers) expected.push_back("sounds/phone/" + name + ".mp3");
  for (const char* name : kPictureSounds) expected.push_back(std::string("sounds/") + name + ".mp3");
  for (const auto& path : expected) EXPECT_TRUE(outputs.count(path)) << path << " is not planned";
}

TEST(EffectsPlan, LengthsFitHowTheGamePlaysThem) {
  auto table = tableByPath();
  for (const auto& [name, wait] : kPhoneAnswers) {
    const auto& sound = table.at("sounds/phone/" + name + ".mp3");
    EXPECT_LE(sound.shaping.maxSeconds, wait - 0.3) << name << " runs into the hang-up";
  }
  // The ring is cut by the pick-up after up to 9.5 s, so it must not end on its own before then.
  EXPECT_GE(table.at("sounds/phone/sound12.mp3").shaping.maxSeconds, 9.5);
  EXPECT_LT(table.at("sounds/phone/phone_pick_up.mp3").shaping.maxSeconds, 1.0);  // the answer comes 1 s later
  EXPECT_LE(table.at("sounds/wrong.mp3").shaping.maxSeconds, 1.0);                // the buttons return after 1 s
  EXPECT_LT(table.at("sounds/YACHT.mp3").shaping.maxSeconds, 7.0);                // periodic, every 7 s
  EXPECT_LT(table.at("sounds/WHALE.mp3").shaping.maxSeconds, 7.0);
  EXPECT_LT(table.at("sounds/sound_cat.mp3").shaping.maxSeconds, 7.0);
  for (const char* theme : kThemes) {
    const auto& move = table.at(std::string("sounds/number_spine/") + theme + "_move.mp3");
    EXPECT_TRUE(move.loop) << theme;
    EXPECT_LE(move.shaping.maxSeconds, 0.5) << theme << " is too long to fire once per dot";
  }
}

TEST(EffectsPlan, ReportsRowsThatCannotBecomeSounds) {
  Scratch scratch;
  fs::create_directories(scratch.at("art/effects"));
  std::ofstream(scratch.at("art/effects/effects.json")) << R"({"sounds": [
    {"path": "sounds/a.mp3", "source": "recorded", "maxSeconds": 1, "layers": [{"file": "/nowhere/a.ogg"}]},
    {"path": "sounds/b.mp3", "source": "recorded", "maxSeconds": 1, "layers": [{"sox": ["synth", "0.1", "sine", "440"]}]},
    {"path": "sounds/c.mp3", "source": "synthesis", "maxSeconds": 1, "layers": [{"sox": ["synth", "0.1", "sine", "440"]}]},
    {"path": "sounds/c.mp3", "source": "synthesis", "maxSeconds": 1, "layers": [{"sox": ["synth", "0.2", "sine", "440"]}]},
    {"path": "sounds/d.mp3", "source": "synthesis", "layers": [{"sox": ["synth", "0.1", "sine", "440"]}]}
  ]})";
  auto plan = planOf(scratch.at("art"));
  ASSERT_EQ(plan.errors.size(), 4u) << testing::PrintToString(plan.errors);
  EXPECT_THAT(plan.errors[0], testing::HasSubstr("sounds/b.mp3"));  // says recorded but is synthesised
  EXPECT_THAT(plan.errors[1], testing::HasSubstr("sounds/d.mp3"));  // no length to fit
  EXPECT_THAT(plan.errors[2], testing::AllOf(testing::HasSubstr("sounds/a.mp3"), testing::HasSubstr("/nowhere/a.ogg")));
  EXPECT_THAT(plan.errors[3], testing::HasSubstr("sounds/c.mp3 is listed twice"));

  auto missing = planOf(scratch.at("nothing"));
  EXPECT_EQ(missing.errors.size(), 1u);
}

TEST(EffectsShape, TrimsLevelsLimitsAndRampsASound) {
  // A spike a little above a quiet tone is limited so the tone reaches its level; one far above it (more than the
  // limiter may take) turns the whole sound down instead, and still stays under the ceiling.
  for (float spike : {0.3f, 0.9f}) {
    SCOPED_TRACE(spike);
    // 100 ms of silence, then two seconds of a 1 kHz tone with one spike.
    std::vector<float> x(kRate / 10, 0.0f);
    for (int i = 0; i < kRate * 2; ++i) x.push_back(0.05f * float(std::sin(2 * M_PI * 1000 * i / kRate)));
    x[kRate / 10 + 5000] = spike;
    Shaping shaping;
    shaping.maxSeconds = 1.0;
    std::string error;
    ASSERT_TRUE(shape(x, shaping, error)) << error;
    auto m = measure(x);
    EXPECT_LT(m.leadMs, 3.0);                       // the silence in front is gone
    EXPECT_NEAR(m.seconds, 1.0, 0.001);             // cut to its longest length
    EXPECT_LE(m.peakDb, shaping.ceilingDb + 0.01);  // the spike is held under the ceiling
    if (spike < 0.5f)
      EXPECT_NEAR(m.activeRmsDb, shaping.rmsDb, 0.5);
    else
      EXPECT_LT(m.activeRmsDb, shaping.rmsDb - 1);
    EXPECT_EQ(x.front(), 0.0f);  // both ends ramp from and to nothing
    EXPECT_LT(std::abs(x.back()), 1e-4f);
    float middle = std::abs(x[x.size() / 2]), nearEnd = 0;
    for (size_t i = x.size() - size_t(kRate / 50); i < x.size(); ++i) nearEnd = std::max(nearEnd, std::abs(x[i]));
    EXPECT_LT(nearEnd, 0.2f * std::max(middle, 1e-3f) + 0.01f);  // the cut fades over its last tenth of a second
  }
  std::vector<float> silent(kRate, 0.0f);
  std::string error;
  EXPECT_FALSE(shape(silent, Shaping{}, error));
  EXPECT_THAT(error, testing::HasSubstr("silent"));
}

// One real sound of each kind, made as the baker makes it and decoded as the game decodes it.
class EffectsBake : public testing::TestWithParam<const char*> {};

TEST_P(EffectsBake, MakesARepeatableMp3ThatFitsItsUse) {
  Scratch scratch;
  auto plan = planOf(ART_DIR);
  auto table = tableByPath();
  auto job = std::find_if(plan.jobs.begin(), plan.jobs.end(), [](auto& j) { return j.outputs[0] == GetParam(); });
  ASSERT_NE(job, plan.jobs.end());
  bake::Context context{ART_DIR, scratch.at("out"), scratch.at("work"), ""};
  std::string error;
  ASSERT_TRUE(job->run(context, error)) << error;
  std::string file = scratch.at("out/") + GetParam();
  std::string first = readAll(file);
  ASSERT_TRUE(job->run(context, error)) << error;
  EXPECT_EQ(readAll(file), first) << "a second bake gave different bytes";
  EXPECT_FALSE(fs::exists(file + ".part"));

  auto samples = decodeAsTheGame(file);
  ASSERT_FALSE(samples.empty()) << "the game's mixer cannot decode it";
  auto m = measure(samples);
  const auto& sound = table.at(GetParam());
  EXPECT_GT(m.seconds, 0.1);
  EXPECT_LE(m.seconds, sound.shaping.maxSeconds + 0.005);
  EXPECT_LT(m.peakDb, -1.0);
  EXPECT_GT(m.activeRmsDb, -26.0) << "too quiet to hear over the music";
  EXPECT_LT(m.activeRmsDb, -17.0) << "as loud as the voices";
  EXPECT_LT(m.leadMs, 50.0);
  EXPECT_LT(std::abs(samples.front()), 0.01f);
  EXPECT_LT(std::abs(samples.back()), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    OneOfEachKind, EffectsBake,
    testing::Values("sounds/LION.mp3", "sounds/BELL.mp3", "sounds/number_spine/train_move.mp3"), [](const auto& info) {
      return std::string(std::vector<std::string>{"Recorded", "Instrument", "Synthesis"}[info.index]);
    });
