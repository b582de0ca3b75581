/*
 * Starts a program directly from an argument list, waits for it to end and turns any failure into
 * a readable message. Output goes to a log file, whose end is read back only when the program
 * fails.
 */
#include "Run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace bake::effects {

namespace {

std::string commandLine(const std::vector<std::string>& argv) {
  std::string text;
  // Joined without quoting, so this text is for messages and not for pasting into a shell.
  for (const auto& arg : argv) text += (text.empty() ? "" : " ") + arg;
  return text;
}

// The last few lines a failing tool printed are usually the reason.
std::string tail(const std::string& logFile) {
  std::ifstream in(logFile);
  std::stringstream all;
  all << in.rdbuf();
  auto text = all.str();
  return text.size() > 400 ? text.substr(text.size() - 400) : text;
}

}  // namespace

bool runProgram(const std::vector<std::string>& argv, const std::string& logFile, std::string& error) {
  if (argv.empty()) {
    error = "no program to run";
    return false;
  }
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  // The array handed to the new process must end with a null pointer.
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Duplicated after the log is opened, so both streams share one file position and do not
  // overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // posix_spawnp returns the error number itself rather than setting errno.
    error = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // A signal arriving in this process can interrupt the wait; the child is still running then,
    // so wait again.
    if (errno != EINTR) {
      error = "lost " + argv[0] + ": " + std::strerror(errno);
      return false;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  error = commandLine(argv) +
          (WIFEXITED(status) ? " exited with " + std::to_string(WEXITSTATUS(status))
                             : " was killed by signal " + std::to_string(WTERMSIG(status))) +
          ": " + tail(logFile);
  return false;
}

}  // namespace bake::effects
