/*
 * Plays animations on independent tracks and reports their progress to listeners. Calls that
 * change a track, and the stepping in update(), record start, complete and end events in the
 * shared events_ list; update() then delivers them through dispatch(), so listeners run there and
 * not in the middle of a change. apply() reads the current entries without changing them, so a
 * frame calls update(), then apply(), then the skeleton's updateWorldTransform().
 */
#include "skeleton/AnimationState.h"

#include <fmt/core.h>

#include <cmath>

#include "core/Log.h"
#include "skeleton/Skeleton.h"

namespace engine {

TrackEntry::TrackEntry(Ptr<SkeletonData> data, const Animation* animation, int track, bool loop)
    : data_(std::move(data)), animation_(animation), track_(track), loop_(loop), endTime_(animation->duration) {}

// NaN is ignored and a negative time becomes 0, so animationTime() does not have to deal with
// either.
void TrackEntry::setEndTime(float endTime) {
  if (std::isnan(endTime)) return;
  endTime_ = std::max(endTime, 0.f);
}

float TrackEntry::animationTime() const {
  if (!loop_) return std::min(trackTime_, endTime_);
  // With an end time of 2 and 5 seconds played, the loop shows 1. An end time of 0 has no
  // remainder, so it shows the first moment.
  return endTime_ > 0 ? std::fmod(trackTime_, endTime_) : 0;
}

void TrackEntry::clearListeners() {
  // Listeners often hold the entry's own handle; dropping them breaks that cycle.
  onStart_ = nullptr;
  onComplete_ = nullptr;
  onEnd_ = nullptr;
}

AnimationState::AnimationState(Ptr<SkeletonData> data) : data_(data ? std::move(data) : make<SkeletonData>()) {}

// Handles may outlive the state, so their entries are marked as ended and lose their listeners; no
// End events are sent from here. Clearing alive_ tells a dispatch() further up the call stack to
// leave the members alone.
AnimationState::~AnimationState() {
  *alive_ = false;
  auto retire = [](TrackEntry& entry) {
    entry.playing_ = false;
    entry.ended_ = true;
    entry.clearListeners();
  };
  for (auto& [index, track] : tracks_) {
    if (track.current) retire(*track.current);
    for (auto& entry : track.queue) retire(*entry);
  }
  // An entry that has left its track but still awaits its End event is found only here.
  for (auto& [event, entry] : events_) entry->clearListeners();
}

Ptr<TrackEntry> AnimationState::makeEntry(int track, const std::string& name, bool loop) {
  if (name.empty()) return nullptr;
  if (track < 0) {
    log::info("animation '{}' asked for track {}, which is not a track", name, track);
    return nullptr;
  }
  const Animation* animation = data_->findAnimation(name);
  if (!animation) {
    log::missing(name, fmt::format("no such animation in {}", data_->name()));
    return nullptr;
  }
  return Ptr<TrackEntry>(new TrackEntry(data_, animation, track, loop));
}

void AnimationState::start(Track& track, const Ptr<TrackEntry>& entry, float time) {
  entry->trackTime_ = time;
  entry->playing_ = true;
  track.current = entry;
  track.wait = 0;
  events_.emplace_back(Event::Start, entry);
}

void AnimationState::end(Track& track) {
  if (!track.current) return;
  track.current->playing_ = false;
  track.current->ended_ = true;
  // The listeners stay in place because this event has yet to reach them; dispatch() clears them
  // afterwards.
  events_.emplace_back(Event::End, track.current);
  track.current = nullptr;
}

void AnimationState::dropQueue(Track& track) {
  // Entries that never started get no events.
  for (auto& entry : track.queue) {
    entry->ended_ = true;
    entry->clearListeners();
  }
  track.queue.clear();
  track.wait = 0;
}

Ptr<TrackEntry> AnimationState::setAnimation(int index, const std::string& name, bool loop) {
  auto entry = makeEntry(index, name, loop);
  if (!entry) return nullptr;
  Track& track = tracks_[index];
  dropQueue(track);
  end(track);
  start(track, entry, 0);
  return entry;
}

namespace {

// Where a new entry queued with delay <= 0 starts, on the clock of the entry before it.
float endOf(const TrackEntry& last) {
  // An entry already past its end counts as ending now. For a loop the result is the next
  // boundary: with a length of 2 and 5 seconds played, 2 * (1 + 2) = 6.
  if (!last.loop()) return std::max(last.endTime(), last.trackTime());
  float loop = last.endTime();
  return loop > 0 ? loop * (1 + std::floor(last.trackTime() / loop)) : last.trackTime();
}

}  // namespace

Ptr<TrackEntry> AnimationState::addAnimation(int index, const std::string& name, bool loop, float delay) {
  auto entry = makeEntry(index, name, loop);
  if (!entry) return nullptr;
  if (std::isnan(delay)) delay = 0;
  Track& track = tracks_[index];
  const TrackEntry* last = track.queue.empty() ? track.current.get() : track.queue.back().get();
  if (!last && delay <= 0) {
    start(track, entry, 0);
  } else {
    if (!last) track.wait = 0;
    // The result is a time on the previous entry's clock: an end at 2 and a delay of -0.5 give
    // 1.5.
    if (last && delay <= 0) delay = std::max(0.f, delay + endOf(*last));
    entry->delay_ = delay;
    track.queue.push_back(entry);
  }
  return entry;
}

void AnimationState::clearTrack(int index) {
  auto it = tracks_.find(index);
  if (it == tracks_.end()) return;
  dropQueue(it->second);
  end(it->second);
  tracks_.erase(it);
}

void AnimationState::clearTracks() {
  for (auto& [index, track] : tracks_) {
    dropQueue(track);
    end(track);
  }
  tracks_.clear();
}

std::vector<Ptr<TrackEntry>> AnimationState::currentEntries() const {
  std::vector<Ptr<TrackEntry>> entries;
  for (const auto& [index, track] : tracks_)
    if (track.current) entries.push_back(track.current);
  return entries;
}

Ptr<TrackEntry> AnimationState::current(int index) const {
  auto it = tracks_.find(index);
  return it == tracks_.end() ? nullptr : it->second.current;
}

void AnimationState::setTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }

// Covers the time after `from` up to and including `to`, so a boundary that ends one step is not
// reported again by the next. With a loop of 2, a step from 3 to 6.5 starts at k = 2 and reports 4
// and 6.
void AnimationState::completions(TrackEntry& entry, float from, float to) {
  if (to <= from) return;
  if (!entry.loop_) {
    if (!entry.completed_ && from < entry.endTime_ && entry.endTime_ <= to) {
      entry.completed_ = true;
      events_.emplace_back(Event::Complete, Ptr<TrackEntry>(&entry));
    }
    return;
  }
  float loop = entry.endTime_;
  if (loop <= 0) return;
  // One event per loop boundary crossed, bounded so that a huge step cannot flood the queue.
  for (float k = std::floor(from / loop) + 1, count = 0; k * loop <= to && count < 64; ++k, ++count)
    events_.emplace_back(Event::Complete, Ptr<TrackEntry>(&entry));
}

void AnimationState::advance(Track& track, float dt) {
  if (!track.current) {
    if (track.queue.empty()) return;
    track.wait += dt;
    float due = track.queue.front()->delay_;
    if (track.wait < due) return;
    dt = track.wait - due;
    auto next = track.queue.front();
    track.queue.pop_front();
    start(track, next, 0);
  }
  // The current entry plays until the next one is due; the rest of the step goes to the next.
  for (;;) {
    TrackEntry& current = *track.current;
    float from = current.trackTime_, to = from + dt;
    if (track.queue.empty() || track.queue.front()->delay_ > to) {
      completions(current, from, to);
      current.trackTime_ = to;
      return;
    }
    // A delay that has already passed on the current entry's clock switches at once; taking `from`
    // keeps the track time from going back.
    float switchAt = std::max(track.queue.front()->delay_, from);
    completions(current, from, switchAt);
    current.trackTime_ = switchAt;
    auto next = track.queue.front();
    track.queue.pop_front();
    end(track);
    start(track, next, 0);
    dt = to - switchAt;
  }
}

void AnimationState::update(float dt) {
  if (!(dt > 0)) dt = 0;
  dt *= timeScale_;
  // No listener runs during this loop, so tracks_ cannot change under the iteration.
  for (auto& [index, track] : tracks_) advance(track, dt);
  dispatch();
}

void AnimationState::apply(Skeleton& skeleton) const {
  if (&skeleton.data() != data_.get()) return;  // a skeleton of other data: the indices would not match
  // Without the reset, values that no current animation has keys for would keep what an earlier
  // one left.
  skeleton.setToSetupPose();
  for (const auto& [index, track] : tracks_)
    if (track.current) track.current->animation_->apply(skeleton, track.current->animationTime());
}

void AnimationState::dispatch() {
  // Listeners may set, add or clear animations; what they cause is queued and handled in this same loop.
  if (dispatching_) return;
  dispatching_ = true;
  auto alive = alive_;
  // Indexed because listeners can append to events_, which may move its storage. The copied pair
  // keeps the entry alive, and the copied listener may be replaced while it runs.
  for (size_t i = 0; i < events_.size(); ++i) {
    auto [event, entry] = events_[i];
    Listener own = event == Event::Start      ? entry->onStart_
                   : event == Event::Complete ? entry->onComplete_
                                              : entry->onEnd_;
    if (own) own(*entry);
    // `alive` is a local share of the flag, since members must not be read once a listener has
    // destroyed the state.
    if (!*alive) return;
    Listener all = event == Event::Start ? onStart_ : event == Event::Complete ? onComplete_ : onEnd_;
    if (all) all(*entry);
    if (!*alive) return;
    if (event == Event::End) entry->clearListeners();
  }
  events_.clear();
  dispatching_ = false;
}

}  // namespace engine
