#pragma once

#include <string>
#include <vector>

namespace bake::effects {

// Runs a program found on PATH with exactly these arguments, no shell in between, and waits for it. Standard output
// and error both go to `logFile`. True when it exited with status 0; otherwise `error` names the command and why,
// with the end of its log.
bool runProgram(const std::vector<std::string>& argv, const std::string& logFile, std::string& error);

}  // namespace bake::effects
