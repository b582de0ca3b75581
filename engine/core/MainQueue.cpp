/*
 * Collects functions under a mutex and runs them in the order posted.
 */
#include "core/MainQueue.h"

namespace engine {

MainQueue& MainQueue::instance() {
  static MainQueue queue;
  return queue;
}

void MainQueue::post(std::function<void()> function) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(function));
}

void MainQueue::drain() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    // The functions run after the lock is released, so they can call post() without a deadlock.
    ready.swap(pending_);
  }
  for (auto& function : ready) function();
}

bool MainQueue::empty() {
  std::lock_guard lock(mutex_);
  return pending_.empty();
}

}  // namespace engine
