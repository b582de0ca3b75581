#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Functions handed over from any thread, run on the main thread at the start of the next frame.
class MainQueue {
 public:
  static MainQueue& instance();

  void post(std::function<void()> function);
  // Runs what was queued before this call; what those functions queue waits for the next frame.
  void drain();
  bool empty();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

inline void runOnMainThread(std::function<void()> function) { MainQueue::instance().post(std::move(function)); }

}  // namespace engine
