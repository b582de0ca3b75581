/*
 * Turns each row of the effects table into a job that carries its own copy of the sound and runs
 * later. Table errors and missing input files are collected in the plan, so one pass reports them
 * together.
 */
#include "Effects.h"

#include <filesystem>
#include <set>

#include "Make.h"
#include "Recipe.h"
#include "Shape.h"

namespace bake {

namespace fs = std::filesystem;

void planEffects(const Context& context, Plan& plan) {
  std::string table = context.artDir + "/effects/effects.json";
  std::vector<std::string> errors;
  auto sounds = effects::readTable(table, errors);
  for (const auto& error : errors) plan.errors.push_back(error);
  std::set<std::string> paths;
  for (const auto& sound : sounds) {
    // The first row with a path keeps it; a second job would share its output and its scratch
    // folder.
    if (!paths.insert(sound.path).second) {
      plan.fail(table, sound.path + " is listed twice");
      continue;
    }
    Job job;
    job.outputs = {sound.path};
    job.inputs = effects::inputsOf(sound);
    for (const auto& input : job.inputs)
      if (!fs::exists(input)) plan.fail(sound.path, "needs " + input + ", which is not installed");
    job.recipe = "effect mp3 cbr " + std::to_string(effects::kBitrate) + " kbit/s mono " +
                 std::to_string(effects::kRate) + " Hz; " + sound.settings.dump();
    // Captured by value, because `sounds` is gone by the time the job runs.
    job.run = [sound](const Context& c, std::string& error) {
      std::string scratch = c.workDir + "/effects/" + sound.path;
      return effects::makeSound(sound, c.outputDir + "/" + sound.path, scratch, error);
    };
    plan.jobs.push_back(std::move(job));
  }
}

}  // namespace bake
