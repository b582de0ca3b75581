/*
 * Keeps timed callbacks identified by owner and key, and runs the due ones from update. During
 * update, new entries go to added_ and removed ones are just marked dead, so entries_ neither
 * moves nor shrinks under a running callback. After the loop both lists go to sweep.
 */
#include "scene/Scheduler.h"

#include <algorithm>

#include "scene/DeferredList.h"

namespace engine {

Scheduler::Entry* Scheduler::find(const void* owner, const std::string& key) {
  for (auto* list : {&entries_, &added_})
    for (auto& e : *list)
      if (!e.dead && e.owner == owner && e.key == key) return &e;
  return nullptr;
}

const Scheduler::Entry* Scheduler::find(const void* owner, const std::string& key) const {
  return const_cast<Scheduler*>(this)->find(owner, key);
}

void Scheduler::schedule(const void* owner, const std::string& key, Callback callback, float interval, unsigned repeat,
                         float delay) {
  if (auto* existing = find(owner, key)) {
    // Scheduling a key again only changes its interval, as a repeated call would.
    existing->interval = interval;
    return;
  }
  Entry entry{owner, key, std::move(callback), std::max(0.f, interval), std::max(0.f, delay), 0, repeat};
  (updating_ ? added_ : entries_).push_back(std::move(entry));
}

void Scheduler::unschedule(const void* owner, const std::string& key) {
  if (auto* e = find(owner, key)) e->dead = true;
}

void Scheduler::unscheduleAll(const void* owner) {
  for (auto* list : {&entries_, &added_})
    for (auto& e : *list)
      if (e.owner == owner) e.dead = true;
}

bool Scheduler::isScheduled(const void* owner, const std::string& key) const { return find(owner, key) != nullptr; }

void Scheduler::pause(const void* owner) {
  // Each owner is listed at most once, however often it is paused.
  if (!isPaused(owner)) paused_.push_back(owner);
}

void Scheduler::resume(const void* owner) { std::erase(paused_, owner); }

bool Scheduler::isPaused(const void* owner) const {
  return std::find(paused_.begin(), paused_.end(), owner) != paused_.end();
}

// Returns false when the entry has made its last call.
bool Scheduler::step(Entry& e, float dt) {
  e.elapsed += dt;
  for (;;) {
    // The delay replaces the interval for the first call. With delay 1, interval 0 and a step of
    // 1.5, the callback gets 1 and then the remaining 0.5.
    float wait = e.started || e.delay <= 0 ? e.interval : e.delay;
    float given = wait;
    if (wait <= 0) {
      given = e.elapsed;  // every frame: one call with the frame's time
      e.elapsed = 0;
    } else if (e.elapsed < wait) {
      return true;
    } else {
      // The remainder carries over, so a long frame makes several calls: interval 0.5 and a step
      // of 1.25 give two calls and leave 0.25.
      e.elapsed -= wait;
    }
    e.started = true;
    e.callback(given);
    // The callback may have unscheduled its own entry.
    if (e.dead) return false;
    // The old count is compared, so repeat 2 ends after the third call.
    if (e.repeat != kForever && e.calls++ >= e.repeat) return false;
    // Without this return a zero interval would loop forever.
    if (wait <= 0) return true;
  }
}

void Scheduler::update(float dt) {
  dt *= timeScale_;
  updating_ = true;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].dead || isPaused(entries_[i].owner)) continue;
    // The callback may schedule more; new entries wait in added_, so this reference stays valid.
    if (!step(entries_[i], dt)) entries_[i].dead = true;
  }
  updating_ = false;
  sweep(entries_, added_);
}

}  // namespace engine
