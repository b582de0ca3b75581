#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace lost {

// A program run as a child: lines to its standard input, lines from its standard output, its standard error into
// a file. The destructor kills what still runs.
class Child {
 public:
  Child(const std::vector<std::string>& command, const std::string& errorFile);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  bool send(const std::string& line);
  // The next line of output, or nothing once the output ends or the seconds run out.
  std::optional<std::string> readLine(double seconds = 60);
  void closeInput();
  // SIGKILL, then the exit is collected.
  void kill();
  // Waits for the exit; the exit code, or -1 for a signal or a wait that ran out.
  int wait(double seconds = 60);

 private:
  pid_t pid_ = -1;
  int input_ = -1, output_ = -1;
  std::string buffer_;
  bool exited_ = false;
  int status_ = 0;
};

// The whole of a file, or "" when it cannot be read.
std::string readText(const std::string& path);

}  // namespace lost
