#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine {

class Node;

// Timed callbacks. An entry owned by a node runs only while that node is on stage.
// Entries added or removed while callbacks run take effect safely: removal at once, addition from the next frame.
class Scheduler {
 public:
  static constexpr unsigned kForever = std::numeric_limits<unsigned>::max();
  using Callback = std::function<void(float)>;

  // interval 0 means every frame; repeat counts the calls after the first (kForever: no end).
  void schedule(const void* owner, const std::string& key, Callback callback, float interval = 0,
                unsigned repeat = kForever, float delay = 0);
  void unschedule(const void* owner, const std::string& key);
  void unscheduleAll(const void* owner);
  bool isScheduled(const void* owner, const std::string& key) const;

  // Entries of paused owners keep their time and wait.
  void pause(const void* owner);
  void resume(const void* owner);
  bool isPaused(const void* owner) const;

  // A callback's elapsed time is scaled by this factor.
  void setTimeScale(float scale) { timeScale_ = scale; }
  float timeScale() const { return timeScale_; }

  void update(float dt);

 private:
  struct Entry {
    const void* owner;
    std::string key;
    Callback callback;
    float interval, delay, elapsed = 0;
    unsigned repeat, calls = 0;
    bool started = false, dead = false;
  };
  Entry* find(const void* owner, const std::string& key);
  const Entry* find(const void* owner, const std::string& key) const;
  bool step(Entry& entry, float dt);

  std::vector<Entry> entries_, added_;
  std::vector<const void*> paused_;
  float timeScale_ = 1;
  bool updating_ = false;
};

}  // namespace engine
