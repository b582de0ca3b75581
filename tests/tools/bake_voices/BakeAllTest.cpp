#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Voicing.h"
#include "voices/Audio.h"
#include "voices/Voices.h"

// Bakes every voice into a folder and prints what each sounds like, until the baker's own runner takes over:
//   test_bake_voices --gtest_also_run_disabled_tests --gtest_filter='*BakeAll*'
// VOICES_OUT names the folder (default: a "voices-bake" folder in the temporary directory), VOICES_THREADS the
// number of jobs at once (default 8).
TEST(VoiceBake, DISABLED_BakeAll) {
  const char* out = std::getenv("VOICES_OUT");
  const char* threadsText = std::getenv("VOICES_THREADS");
  std::string folder = out ? out : (std::filesystem::temp_directory_path() / "voices-bake").string();
  unsigned threads = threadsText ? unsigned(std::atoi(threadsText)) : 8u;
  bake::Context context{voicing::artDir(), folder, folder + "/.work", ""};
  bake::Plan plan;
  bake::planVoices(context, plan);
  ASSERT_TRUE(plan.errors.empty()) << plan.errors.front();

  auto start = std::chrono::steady_clock::now();
  std::atomic<size_t> next{0};
  std::vector<std::string> errors(plan.jobs.size());
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < plan.jobs.size();) plan.jobs[i].run(context, errors[i]);
    });
  for (auto& t : pool) t.join();
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (size_t i = 0; i < errors.size(); ++i)
    EXPECT_TRUE(errors[i].empty()) << plan.jobs[i].outputs[0] << ": " << errors[i];

  std::printf("%-22s %7s %8s %8s %8s %8s\n", "file", "seconds", "loudness", "rms dB", "peak dB", "lead ms");
  double quietest = 1e9, loudest = -1e9, highest = -1e9, latest = 0;
  size_t files = 0;
  for (auto& job : plan.jobs)
    for (auto& output : job.outputs) {
      auto heard = voicing::listen(folder + "/" + output);
      ASSERT_TRUE(heard.decoded) << output << ": " << heard.error;
      // The voice itself, without the silence that the codec pads around it.
      double level = bake::voices::loudness(bake::voices::trim({44100, heard.samples}, bake::voices::Shaping{}));
      std::printf("%-22s %7.3f %8.2f %8.2f %8.2f %8.1f\n", output.c_str(), heard.seconds, level, heard.rmsDb,
                  heard.peakDb, heard.leadMs);
      quietest = std::min(quietest, level), loudest = std::max(loudest, level);
      highest = std::max(highest, heard.peakDb), latest = std::max(latest, heard.leadMs);
      EXPECT_LT(heard.peakDb, -1) << output;
      EXPECT_LT(heard.leadMs, 50) << output;
      ++files;
    }
  std::printf(
      "%zu files from %zu jobs on %u threads in %.1f s; loudness %.2f to %.2f (spread %.2f dB); highest peak "
      "%.2f dBFS; latest start %.1f ms\n",
      files, plan.jobs.size(), threads, took, quietest, loudest, loudest - quietest, highest, latest);
}
