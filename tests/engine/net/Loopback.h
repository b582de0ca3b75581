#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/MainQueue.h"

namespace testing_net {

// A flag that server handlers wait on, so a test decides when a slow reply may go on.
class Gate {
 public:
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // False when the wait ran out with the gate still shut.
  bool wait(double seconds = 30) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return open_; });
  }
  bool isOpen() {
    std::lock_guard lock(mutex_);
    return open_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// An HTTP server on 127.0.0.1 and a free port, serving until the test ends.
struct LoopbackServer {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;
  Gate release;  // opened at the end, so no handler is left waiting

  explicit LoopbackServer(std::unique_ptr<httplib::Server> s = std::make_unique<httplib::Server>())
      : server(std::move(s)) {}
  void start() {
    port = server->bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    // stop() passes over a server that is not listening yet, and a short test would then wait forever at its end.
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    release.open();
    server->stop();
    if (thread.joinable()) thread.join();
  }
  std::string url(const std::string& path, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
  }
};

// Runs frames of the main queue until `done` holds; false if it never did within the bound.
inline bool pumpUntil(const std::function<bool()>& done, double seconds = 30) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine::MainQueue::instance().drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

inline void pumpFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    engine::MainQueue::instance().drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace testing_net
