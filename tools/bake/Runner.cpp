/*
 * Finds the jobs whose recorded signature no longer fits, runs them on a pool of threads and
 * records what they made. The record is read before the comparison and written once, after the
 * threads have joined, so a run cut short keeps the old record. The workers share the record and
 * the result under one mutex.
 */
#include "Runner.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

namespace bake {

namespace fs = std::filesystem;

namespace {

uint64_t fnv(uint64_t h, const std::string& s) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  // The extra step closes each string, so "ab" then "c" hashes differently from "a" then "bc".
  return (h ^ 0xff) * 1099511628211ull;
}

std::string stampOf(const std::string& path) {
  std::error_code error;
  auto size = fs::file_size(path, error);
  // A missing file still gets a stamp, so the signature changes once the file appears.
  if (error) return path + ":missing";
  auto time = fs::last_write_time(path, error).time_since_epoch().count();
  return path + ":" + std::to_string(size) + ":" + std::to_string(time);
}

std::string bakerStamp() {
  std::error_code error;
  return stampOf(fs::read_symlink("/proc/self/exe", error).string());
}

using State = std::map<std::string, std::string>;

// A missing or unreadable record yields an empty state, so jobs with outputs all run again.
State load(const std::string& file) {
  State state;
  std::ifstream in(file);
  auto json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_object())
    for (auto& [k, v] : json.items())
      if (v.is_string()) state[k] = v.get<std::string>();
  return state;
}

void save(const std::string& file, const State& state) {
  nlohmann::json json(state);
  auto temporary = file + ".part";
  std::ofstream(temporary) << json.dump(1);
  // Renamed only once written, so the old record is not left half overwritten.
  fs::rename(temporary, file);
}

bool upToDate(const Context& c, const Job& job, const State& state, const std::string& sig) {
  for (auto& out : job.outputs) {
    auto it = state.find(out);
    if (it == state.end() || it->second != sig || !fs::exists(c.outputDir + "/" + out)) return false;
  }
  return true;
}

}  // namespace

std::string signature(const Job& job, const std::string& baker) {
  uint64_t h = fnv(1469598103934665603ull, job.recipe);
  h = fnv(h, baker);
  for (auto& in : job.inputs) h = fnv(h, stampOf(in));
  for (auto& out : job.outputs) h = fnv(h, out);
  // Sixteen hex digits and the terminator.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

RunResult run(const Context& context, std::vector<Job>& jobs, unsigned threads) {
  fs::create_directories(context.workDir);
  fs::create_directories(context.outputDir);
  auto stateFile = context.workDir + "/state.json";
  State state = load(stateFile);
  auto baker = bakerStamp();

  std::vector<size_t> todo;
  std::vector<std::string> signatures(jobs.size());
  RunResult result;
  for (size_t i = 0; i < jobs.size(); ++i) {
    signatures[i] = signature(jobs[i], baker);
    if (upToDate(context, jobs[i], state, signatures[i]))
      ++result.skipped;
    else
      todo.push_back(i);
  }

  std::atomic<size_t> next = 0;
  std::mutex mutex;
  auto worker = [&] {
    // The atomic increment gives each index to one worker.
    for (size_t k; (k = next++) < todo.size();) {
      auto& job = jobs[todo[k]];
      for (auto& out : job.outputs) fs::create_directories(fs::path(context.outputDir + "/" + out).parent_path());
      std::string error;
      bool ok = false;
      try {
        ok = job.run(context, error);
      } catch (const std::exception& e) {
        // An exception leaving a thread would end the whole process, so it becomes this job's
        // error.
        error = e.what();
      }
      // Taken only after the job has run, so jobs do not wait for one another.
      std::lock_guard lock(mutex);
      if (ok) {
        ++result.made;
        for (auto& out : job.outputs) state[out] = signatures[todo[k]];
      } else {
        for (auto& out : job.outputs) state.erase(out);
        result.errors.push_back((job.outputs.empty() ? std::string("?") : job.outputs.front()) + ": " + error);
      }
    }
  };
  std::vector<std::thread> pool;
  // Zero threads still gives one worker.
  for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  save(stateFile, state);
  return result;
}

}  // namespace bake
