#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bake {

// Where a job reads and writes.
struct Context {
  std::string artDir;     // the repository's art/ folder
  std::string outputDir;  // build/Resources/
  std::string workDir;    // scratch space of the baker, kept between runs
  std::string atlasKey;   // four 32-bit parts as hex, for the encrypted atlases
};

// One file (or a few) made from some inputs. A job runs again only when an input, the recipe text or the baker
// itself changed since its outputs were last made, so the recipe must name every setting that shapes the result.
struct Job {
  std::vector<std::string> outputs;  // relative to outputDir
  std::vector<std::string> inputs;   // absolute paths: sources and installed files
  std::string recipe;                // the settings that shape the result
  // Makes the outputs; on failure fills `error` with the reason. Must be safe to run on any thread.
  std::function<bool(const Context&, std::string& error)> run;
};

// Each kind of asset adds its jobs; a source that cannot become an asset makes the whole bake fail with the file
// and the reason, never a placeholder.
struct Plan {
  std::vector<Job> jobs;
  std::vector<std::string> errors;
  void fail(const std::string& file, const std::string& reason) { errors.push_back(file + ": " + reason); }
};

}  // namespace bake
