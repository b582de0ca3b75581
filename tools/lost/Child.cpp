/*
 * Runs a program with posix_spawn and talks to it over two pipes, a line at a time. Output gathers
 * in a buffer that outlives each read, so lines come out whole and in order however the pipe cuts
 * them. Killing and waiting share one flag, set once the exit status is collected.
 */
#include "lost/Child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace lost {

namespace {

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // poll takes a negative timeout as "wait forever", so a deadline already past must become 0,
  // which only looks at what is ready.
  return left < 0 ? 0 : int(left);
}

}  // namespace

Child::Child(const std::vector<std::string>& command, const std::string& errorFile) {
  int in[2], out[2];
  // Close-on-exec keeps the parent's ends out of the child; holding the write end of its own
  // input, it would never see that input end. The dup2 copies at 0 and 1 lose the flag and stay
  // open.
  if (::pipe2(in, O_CLOEXEC) != 0) return;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]), ::close(in[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  input_ = in[1];
  output_ = out[0];
  // A child that died must not kill this process with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
}

Child::~Child() {
  if (pid_ > 0 && !exited_) kill();
  closeInput();
  if (output_ >= 0) ::close(output_);
}

bool Child::send(const std::string& line) {
  if (input_ < 0) return false;
  std::string text = line + "\n";
  for (size_t done = 0; done < text.size();) {
    ssize_t n = ::write(input_, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

std::optional<std::string> Child::readLine(double seconds) {
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (;;) {
    // The buffer comes before the pipe and the clock: after a read of "a\nb\n", the next call
    // returns "b" without polling, even with no time left.
    if (auto end = buffer_.find('\n'); end != std::string::npos) {
      std::string line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      return line;
    }
    if (output_ < 0) return std::nullopt;
    pollfd ready{output_, POLLIN, 0};
    if (::poll(&ready, 1, msLeft(deadline)) <= 0) return std::nullopt;
    char chunk[65536];
    ssize_t n = ::read(output_, chunk, sizeof chunk);
    if (n <= 0) return std::nullopt;
    buffer_.append(chunk, size_t(n));
  }
}

void Child::closeInput() {
  if (input_ >= 0) ::close(input_);
  input_ = -1;
}

void Child::kill() {
  // Once the exit is collected the system may give the pid to another process, so it must not be
  // signalled again.
  if (pid_ <= 0 || exited_) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status_, 0);
  exited_ = true;
}

int Child::wait(double seconds) {
  if (pid_ <= 0) return -1;
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (!exited_) {
    pid_t done = ::waitpid(pid_, &status_, WNOHANG);
    if (done == pid_) {
      exited_ = true;
      break;
    }
    // Running out of time leaves the child running and exited_ false, so a later wait or kill can
    // still collect it.
    if (Clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace lost
