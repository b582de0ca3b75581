#pragma once

// Inside the net module only: the worker thread that runs the module's transfers.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Files.h"

namespace engine::transfer {

struct Limits {
  double connectSeconds = 10;
  double totalSeconds = 30;
  size_t maxBytes = 16 << 20;
  // A server that sends nothing for this long is given up, well before the total time runs out.
  double stallSeconds = 10;
};

struct Result {
  long status = 0;  // the HTTP status, 0 when no reply came
  Bytes body;
  std::string error;  // "" when a reply came
  bool cancelled = false;
};

using Done = std::function<void(Result&&)>;
using Progress = std::function<void(uint64_t received, uint64_t expected)>;

// Only http and https, with no blanks or control characters.
bool isWebUrl(const std::string& url);

// Runs transfers side by side on a thread of its own; `done` and `progress` are called on that thread
// (a refused or late request is answered at once on the caller's thread).
class Loop {
 public:
  Loop();
  ~Loop();
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  void start(std::string url, Limits limits, Done done, Progress progress = {});
  // Aborts what is under way at once; each of those gets a cancelled result. Later requests are cancelled too.
  void shutdown();

  struct Job;

 private:
  void run();
  void begin(Job& job);
  void finish(Job& job, int code);

  std::mutex mutex_;
  std::vector<std::unique_ptr<Job>> incoming_;
  bool stopping_ = false;
  void* multi_ = nullptr;
  std::thread thread_;
  std::list<std::unique_ptr<Job>> active_;  // the worker's own
};

}  // namespace engine::transfer
