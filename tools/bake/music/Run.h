#pragma once

#include <string>
#include <vector>

namespace bake::music {

// Runs a program found on PATH with exactly these arguments (no shell in between) and waits for it. Its stdout and
// stderr go together into `logFile`. Returns true when it exited with status 0; otherwise `error` says why.
bool runProgram(const std::vector<std::string>& argv, const std::string& logFile, std::string& error);

}  // namespace bake::music
