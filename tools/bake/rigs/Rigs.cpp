/*
 * Plans the baking of rigs: it finds the rig files under the art folder, reads each against one
 * shared motion library and turns each good one into a job. Baking itself waits until a job is
 * run. A rig that cannot be read or that claims a taken output is reported and skipped, while a
 * motion library that does not load stops them all.
 */
#include "rigs/Rigs.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "images/Raster.h"
#include "rigs/Rig.h"

namespace bake {

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::string> rigFiles(const std::string& artDir) {
  std::vector<std::string> files;
  std::error_code error;
  // Linked folders are followed, as the other planners follow a linked top folder.
  const auto options = fs::directory_options::follow_directory_symlink;
  for (fs::recursive_directory_iterator it(artDir, options, error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory() && it->path().filename() == "test-fixtures") {
      it.disable_recursion_pending();  // the tests' own sources
      continue;
    }
    if (it->is_regular_file() && endsWith(it->path().filename().string(), ".rig.json"))
      files.push_back(it->path().string());
  }
  // Directory order is unspecified; sorting fixes the order of the jobs and which of two clashing
  // rigs gets the blame.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void planRigs(const Context& context, Plan& plan) {
  auto files = rigFiles(context.artDir);
  if (files.empty()) return;
  std::string motionsFile = (fs::path(context.artDir) / "rigs" / "motions.json").string();
  rigs::MotionLibrary motions;
  std::string error;
  if (!motions.load(motionsFile, error)) {
    plan.fail(motionsFile, error);
    return;
  }
  std::map<std::string, std::string> outputs;  // output -> the rig that makes it
  for (auto& file : files) {
    auto rig = std::make_shared<rigs::Rig>();
    if (!rigs::readRig(file, motions, *rig, error)) {
      plan.fail(file, error);
      continue;
    }
    Job job;
    job.outputs = {rig->skeleton, rig->atlas, rig->texture};
    bool clash = false;
    // The loop goes on after a clash, so each clashing name is reported. If a.rig.json and
    // b.rig.json both make x.png, a keeps it and b fails.
    for (auto& output : job.outputs)
      if (auto [at, added] = outputs.emplace(output, file); !added) {
        plan.fail(file, output + " is made by " + at->second + " too");
        clash = true;
      }
    if (clash) continue;
    job.inputs = {file, rig->drawingFile, motionsFile};
    // When the drawing's references cannot be read, the job is still planned, with just the three
    // inputs above.
    std::vector<std::string> references;
    if (images::svgReferences(rig->drawingFile, references, error))
      job.inputs.insert(job.inputs.end(), references.begin(), references.end());
    // The sources are inputs; what else shapes the files is whether the texture is sealed, and with which key.
    job.recipe = rig->encrypted ? "rig; sealed with " + std::to_string(std::hash<std::string>{}(context.atlasKey))
                                : "rig; plain";
    // The shared pointer keeps the parsed rig alive after planRigs returns, and copies of this
    // function share it.
    job.run = [rig](const Context& context, std::string& error) {
      if (rigs::bakeRig(*rig, context.outputDir, context.atlasKey, error)) return true;
      error = rig->file + ": " + error;
      return false;
    };
    plan.jobs.push_back(std::move(job));
  }
}

}  // namespace bake
