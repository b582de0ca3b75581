#pragma once

#include <string>
#include <vector>

namespace bake {

// What a finished program left behind.
struct Exit {
  int status = -1;     // the exit status, or -1 when the program could not start or was killed
  std::string output;  // what it wrote to stdout
  std::string errors;  // what it wrote to stderr, or why it could not start
  bool ok() const { return status == 0; }
};

// Runs `argv[0]` (looked up in PATH) with the given arguments, without a shell, and waits for it. Safe on any thread:
// the pipes are closed on exec, so a program started by another thread never holds them open.
Exit run(const std::vector<std::string>& argv);

// The absolute path of a program in PATH, or an empty string.
std::string findProgram(const std::string& name);

// "sox: <the last line of stderr>" for a failed run.
std::string describe(const std::vector<std::string>& argv, const Exit& exit);

// Runs a program as run() does and keeps what it printed in `logFile`. True when it exited with status 0;
// otherwise `error` names the command and why, with the end of its output.
bool runProgram(const std::vector<std::string>& argv, const std::string& logFile, std::string& error);

}  // namespace bake
