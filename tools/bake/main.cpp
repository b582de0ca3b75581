// bake: turns art/ and the installed packages into the game's Resources folder.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <thread>

#include "Planners.h"
#include "Runner.h"

// Plans first and runs afterwards: a single error in the plan ends the program before a job
// starts, after all planning errors have been printed.
int main(int argc, char** argv) {
  CLI::App app{"Bakes the game's assets from art/ and the installed packages."};
  bake::Context context;
  // The default for -j; the standard allows 0 here when the number is unknown.
  unsigned threads = std::thread::hardware_concurrency();
  app.add_option("--art", context.artDir, "the art folder")->required();
  app.add_option("--out", context.outputDir, "the Resources folder to fill")->required();
  app.add_option("--work", context.workDir, "the baker's own folder, kept between runs")->required();
  app.add_option("--atlas-key", context.atlasKey, "the key of the encrypted atlases: 32 hex digits");
  app.add_option("-j,--jobs", threads, "how many jobs at once");
  // Returns from main by itself on a bad command line and after --help.
  CLI11_PARSE(app, argc, argv);

  bake::Plan plan;
  bake::planAll(context, plan);
  for (auto& e : plan.errors) std::fprintf(stderr, "bake: %s\n", e.c_str());
  if (!plan.errors.empty()) return 1;

  auto result = bake::run(context, plan.jobs, threads);
  for (auto& e : result.errors) std::fprintf(stderr, "bake: %s\n", e.c_str());
  // A run that finds everything up to date prints nothing.
  if (result.made > 0 || !result.errors.empty())
    std::printf("bake: %d made, %d up to date, %zu failed\n", result.made, result.skipped, result.errors.size());
  // A failed job gives exit code 1, even when others succeeded.
  return result.errors.empty() ? 0 : 1;
}
