#include <gtest/gtest.h>

#include <fstream>

#include "Voicing.h"
#include "voices/Audio.h"
#include "voices/Voices.h"

namespace {

struct Baked {
  bake::Context context;
  bake::Plan plan;
  explicit Baked(const voicing::TempDir& dir) : context{voicing::artDir(), dir / "out", dir / "work", ""} {
    bake::planVoices(context, plan);
  }
  bool make(const std::string& output, std::string& error) {
    auto* job = voicing::findJob(plan.jobs, output);
    if (!job) {
      error = "no job makes " + output;
      return false;
    }
    return job->run(context, error);
  }
};

// The loudness of the voice itself, without the silence that the codec pads around it.
double loudnessOf(const voicing::Heard& heard) {
  return bake::voices::loudness(bake::voices::trim({44100, heard.samples}, bake::voices::Shaping{}));
}

}  // namespace

// One voice from each kind of source: joined studio recordings (G.722), joined syllables (Ogg) and synthesised
// speech, each decoded again as a player would.
TEST(VoiceJob, EachKindOfSourceMakesAClearPromptVoice) {
  voicing::TempDir dir("voices-job");
  Baked baked(dir);
  ASSERT_TRUE(baked.plan.errors.empty());
  double target = bake::voices::Shaping{}.loudnessDb;
  for (std::string output : {"number/En/21.mp3", "number/Cn/21.mp3", "number/Th/21.mp3", "number/Fr/21.mp3"}) {
    SCOPED_TRACE(output);
    std::string error;
    ASSERT_TRUE(baked.make(output, error)) << error;
    auto heard = voicing::listen(baked.context.outputDir + "/" + output);
    ASSERT_TRUE(heard.decoded) << heard.error;
    EXPECT_GT(heard.seconds, 0.5) << "three or more words";
    EXPECT_LT(heard.seconds, 2.5);
    EXPECT_GT(heard.rmsDb, -30);
    EXPECT_LT(heard.peakDb, -1);
    EXPECT_LT(heard.leadMs, 50);
    EXPECT_NEAR(loudnessOf(heard), target, 1.0);
  }
}

TEST(VoiceJob, OutputsAreRepeatableAndTheTowerCopyIsTheSame) {
  voicing::TempDir dir("voices-repeat");
  Baked baked(dir);
  std::string error, out = baked.context.outputDir;
  ASSERT_TRUE(baked.make("number/En/3.mp3", error)) << error;
  std::string first = voicing::contents(out + "/number/En/3.mp3");
  ASSERT_GT(first.size(), 1000u);
  EXPECT_EQ(voicing::contents(out + "/sounds/number/En/3.mp3"), first);
  ASSERT_TRUE(baked.make("number/En/3.mp3", error)) << error;
  EXPECT_EQ(voicing::contents(out + "/number/En/3.mp3"), first);
  // Nothing but the outputs is left behind.
  size_t files = 0;
  for (auto& entry : std::filesystem::recursive_directory_iterator(dir.path))
    if (entry.is_regular_file()) ++files;
  EXPECT_EQ(files, 2u);
}

// A source that vanished after planning fails the job with the file named, and leaves neither output nor scratch.
TEST(VoiceJob, AMissingSourceFailsWithoutOutput) {
  voicing::TempDir dir("voices-fail");
  std::filesystem::create_directories(dir / "art/voices");
  std::filesystem::create_directories(dir / "clips");
  std::string sheet = "recordings " + (dir / "clips") + " %s.g722\n";
  for (int n = 0; n <= 30; ++n) sheet += std::to_string(n) + " a\n";
  for (auto& code : bake::voices::languages()) std::ofstream(dir / ("art/voices/" + code + ".txt")) << sheet;
  std::ofstream(dir / "clips/a.g722") << std::string(4000, '\x55');

  bake::Context context{dir / "art", dir / "out", dir / "work", ""};
  bake::Plan plan;
  bake::planVoices(context, plan);
  ASSERT_TRUE(plan.errors.empty()) << plan.errors.front();
  std::filesystem::remove(dir / "clips/a.g722");
  std::string error;
  EXPECT_FALSE(plan.jobs.front().run(context, error));
  EXPECT_NE(error.find("clips/a.g722: cannot be read"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(dir / "out/number/En/0.mp3"));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "work/voices"));
}
