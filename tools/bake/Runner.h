#pragma once

#include <string>

#include "Job.h"

namespace bake {

struct RunResult {
  int made = 0, skipped = 0;
  std::vector<std::string> errors;
};

// Runs the jobs whose outputs are missing or out of date, on `threads` threads, and remembers what it made in the
// work folder. A failed job leaves its old outputs unrecorded, so it runs again next time.
RunResult run(const Context& context, std::vector<Job>& jobs, unsigned threads);

// The fingerprint of a job: its recipe, the baker itself and the size and time of every input.
std::string signature(const Job& job, const std::string& bakerStamp);

}  // namespace bake
