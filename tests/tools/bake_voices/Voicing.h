#pragma once

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Job.h"
#include "common/Run.h"

namespace voicing {

inline std::string artDir() { return VOICES_ART_DIR; }

// A fresh folder, removed at the end of the test.
struct TempDir {
  std::filesystem::path path;
  explicit TempDir(const std::string& name) {
    path = std::filesystem::temp_directory_path() / (name + "." + std::to_string(getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// What a listener would notice of a decoded file.
struct Heard {
  bool decoded = false;
  std::string error;
  std::vector<float> samples;
  double seconds = 0, rmsDb = -INFINITY, peakDb = -INFINITY, leadMs = 0;
};

inline double db(double ratio) { return ratio > 0 ? 20 * std::log10(ratio) : -INFINITY; }

// Decodes with sox to mono at 44.1 kHz and measures level, peak and how soon the sound starts: the first sample within
// 40 dB of the peak (a soft onset such as an "s" or a "w" counts as the start).
inline Heard listen(const std::string& file) {
  Heard heard;
  std::string raw = file + ".heard.f32";
  auto exit = bake::run({"sox", "-R", "-V1", file, "-t", "f32", "-c", "1", "-r", "44100", raw});
  if (!exit.ok()) {
    heard.error = exit.errors;
    return heard;
  }
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(raw);
  heard.samples.resize(bytes.size() / sizeof(float));
  std::copy_n(bytes.data(), heard.samples.size() * sizeof(float), reinterpret_cast<char*>(heard.samples.data()));
  heard.decoded = !heard.samples.empty();
  double sum = 0, peak = 0;
  for (float s : heard.samples) sum += double(s) * s, peak = std::max(peak, double(std::abs(s)));
  heard.seconds = heard.samples.size() / 44100.0;
  heard.rmsDb = heard.samples.empty() ? -INFINITY : db(std::sqrt(sum / heard.samples.size()));
  heard.peakDb = db(peak);
  for (size_t i = 0; i < heard.samples.size(); ++i)
    if (std::abs(heard.samples[i]) > peak * std::pow(10.0, -40 / 20.0)) {
      heard.leadMs = i * 1000.0 / 44100;
      break;
    }
  return heard;
}

inline const bake::Job* findJob(const std::vector<bake::Job>& jobs, const std::string& output) {
  for (auto& job : jobs)
    for (auto& o : job.outputs)
      if (o == output) return &job;
  return nullptr;
}

inline std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace voicing
