/*
 * Checks the list of jobs that planning the number voices produces, without running any of them.
 * One test plans the real art folder and compares outputs, inputs and recipes with what each
 * language should have. The other damages a copy of that folder and checks both the errors and the
 * jobs that remain.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "Voicing.h"
#include "voices/Voices.h"

namespace {

// No job is run on these plans, so the work folder and the key can stay empty.
bake::Plan planFor(const std::string& artDir, const std::string& outputDir = "/tmp/unused") {
  bake::Context context{artDir, outputDir, "", ""};
  bake::Plan plan;
  bake::planVoices(context, plan);
  return plan;
}

}  // namespace

TEST(VoicePlan, MakesEveryNumberOfEveryLanguageAndTheTowerCopies) {
  auto plan = planFor(voicing::artDir());
  ASSERT_TRUE(plan.errors.empty()) << plan.errors.front();
  // 15 languages with 31 numbers each, 0 to 30. The 30 tower copies add outputs but no jobs, which
  // gives 495 below.
  EXPECT_EQ(plan.jobs.size(), 465u);

  std::set<std::string> expected, made, recipes;
  for (auto& code : bake::voices::languages())
    for (int n = 0; n <= 30; ++n) expected.insert("number/" + code + "/" + std::to_string(n) + ".mp3");
  for (int n = 1; n <= 30; ++n) expected.insert("sounds/number/En/" + std::to_string(n) + ".mp3");
  size_t outputs = 0;
  for (auto& job : plan.jobs) {
    outputs += job.outputs.size();
    made.insert(job.outputs.begin(), job.outputs.end());
    recipes.insert(job.recipe);
    EXPECT_TRUE(job.run);
    for (auto& input : job.inputs) {
      EXPECT_TRUE(input.starts_with("/")) << input;
      EXPECT_TRUE(std::filesystem::exists(input)) << input;
    }
  }
  EXPECT_EQ(outputs, 495u);
  // A set hides duplicates, so the count above is needed as well to show that no file is made
  // twice.
  EXPECT_EQ(made, expected);
  EXPECT_EQ(recipes.size(), plan.jobs.size()) << "two voices share a recipe, so one would not be made again";

  // The tower game's copy is the same voice, made by the same job.
  auto* job = voicing::findJob(plan.jobs, "sounds/number/En/7.mp3");
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->outputs, (std::vector<std::string>{"number/En/7.mp3", "sounds/number/En/7.mp3"}));
  EXPECT_EQ(voicing::findJob(plan.jobs, "number/En/0.mp3")->outputs.size(), 1u);
}

TEST(VoicePlan, ABrokenSheetFailsTheBakeNamingTheFile) {
  voicing::TempDir art("voices-art");
  std::filesystem::copy(voicing::artDir() + "/voices", art / "voices");
  std::string french = voicing::contents(art / "voices/Fr.txt");
  // The 11 characters include the line break, which ties the match to the start of the entry for
  // 21.
  french.replace(french.find("\n21 20 et 1"), 11, "\n21 20 et un-mot");
  std::ofstream(art / "voices/Fr.txt") << french;
  std::filesystem::remove(art / "voices/Kr.txt");

  auto plan = planFor(art.path.string());
  ASSERT_EQ(plan.errors.size(), 2u);
  std::string errors = plan.errors[0] + "\n" + plan.errors[1];
  EXPECT_NE(errors.find("/digits/un-mot.g722: is missing"), std::string::npos) << errors;
  EXPECT_NE(errors.find("Kr.txt: cannot be read"), std::string::npos) << errors;
  for (auto& job : plan.jobs) EXPECT_FALSE(job.outputs[0].starts_with("number/Fr/")) << "half a language planned";
  // Each damaged language loses all 31 jobs, even when only one entry is wrong: 2 * 31 = 62.
  EXPECT_EQ(plan.jobs.size(), 465u - 62u);
}
