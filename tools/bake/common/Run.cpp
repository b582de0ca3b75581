/*
 * Starts other programs without a shell and collects what they print and how they end. run() does
 * the real work: it makes two pipes, spawns the program with them as stdout and stderr, drains
 * both and only then reaps the child. runProgram() builds on it with a log file and a readable
 * error, and describe() boils an Exit down to one line.
 */
#include "common/Run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace bake {

namespace {

// Reads both pipes until the program closes them, so neither can fill up and stall it.
void drain(int out, int err, Exit& exit) {
  pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  std::string* sinks[2] = {&exit.output, &exit.errors};
  int open = 2;
  char buffer[4096];
  while (open > 0) {
    // There is no time limit, so a program that keeps its pipes open keeps the caller waiting
    // here.
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        // End of file or a real read error retires this pipe: poll() skips negative descriptors,
        // and the loop ends once both are retired.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

Exit run(const std::vector<std::string>& argv) {
  Exit exit;
  if (argv.empty()) {
    exit.errors = "no program given";
    return exit;
  }
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    exit.errors = std::strerror(errno);
    return exit;
  }
  if (pipe2(err, O_CLOEXEC) != 0) {
    exit.errors = std::strerror(errno);
    close(out[0]);
    close(out[1]);
    return exit;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // dup2 leaves close-on-exec off on the copy, so descriptors 1 and 2 survive the exec while the
  // original pipe ends close.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);

  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write ends before draining: while they are open, read() would not
  // report end of file.
  close(out[1]);
  close(err[1]);
  // posix_spawnp() returns the error number itself instead of setting errno.
  if (failed != 0) {
    close(out[0]);
    close(err[0]);
    exit.errors = "cannot start " + argv[0] + ": " + std::strerror(failed);
    return exit;
  }
  drain(out[0], err[0], exit);
  close(out[0]);
  close(err[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  exit.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return exit;
}

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty entry in PATH stands for the current directory.
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return std::filesystem::absolute(candidate).string();
  }
  return {};
}

std::string describe(const std::vector<std::string>& argv, const Exit& exit) {
  std::string text = exit.errors;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // With the trailing newlines gone, "a\nb\n" leaves "b".
  auto last = text.rfind('\n');
  if (last != std::string::npos) text = text.substr(last + 1);
  std::string name = argv.empty() ? "?" : argv[0];
  if (text.empty()) text = "exit status " + std::to_string(exit.status);
  return name + ": " + text;
}

bool runProgram(const std::vector<std::string>& argv, const std::string& logFile, std::string& error) {
  Exit exit = run(argv);
  std::ofstream(logFile) << exit.output << exit.errors;
  if (exit.ok()) return true;
  std::string command;
  for (const auto& arg : argv) command += (command.empty() ? "" : " ") + arg;
  // The last lines a failing tool printed are usually the reason.
  std::string said = exit.output + exit.errors;
  if (said.size() > 400) said = said.substr(said.size() - 400);
  error = command + (exit.status < 0 ? " could not run or was killed" : " exited with " + std::to_string(exit.status)) +
          ": " + said;
  return false;
}

}  // namespace bake
