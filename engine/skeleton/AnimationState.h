#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Ref.h"
#include "skeleton/SkeletonData.h"

namespace engine {

class Skeleton;

// One animation set or queued on a track. A handle stays safe to use after the entry ended or its state is gone:
// it then only answers questions and ignores changes that could no longer show.
class TrackEntry : public Ref {
 public:
  using Listener = std::function<void(TrackEntry&)>;

  const std::string& animationName() const { return animation_->name; }
  int trackIndex() const { return track_; }
  bool loop() const { return loop_; }
  // Seconds after the previous entry's start (or after queueing, on an empty track) at which this one starts.
  float delay() const { return delay_; }
  // Seconds played since the entry started.
  float trackTime() const { return trackTime_; }
  float duration() const { return animation_->duration; }

  // Where the entry ends: a non-looping entry shows its animation at min(track time, end time); a looping one loops
  // over [0, end time). The animation's duration unless changed.
  float endTime() const { return endTime_; }
  void setEndTime(float endTime);

  // The time within the animation that the entry shows now.
  float animationTime() const;

  bool isPlaying() const { return playing_; }  // the current entry of its track
  bool hasEnded() const { return ended_; }     // replaced, cleared, or dropped from the queue

  // Called before the state's listeners of the same kind. Complete comes at each loop's end, or once at the end time.
  void setStartListener(Listener listener) { onStart_ = std::move(listener); }
  void setCompleteListener(Listener listener) { onComplete_ = std::move(listener); }
  void setEndListener(Listener listener) { onEnd_ = std::move(listener); }

 private:
  friend class AnimationState;
  TrackEntry(Ptr<SkeletonData> data, const Animation* animation, int track, bool loop);
  void clearListeners();

  Ptr<SkeletonData> data_;  // keeps the animation alive for as long as the handle
  const Animation* animation_;
  int track_;
  bool loop_;
  float delay_ = 0;
  float trackTime_ = 0;
  float endTime_;
  bool playing_ = false;
  bool ended_ = false;
  bool completed_ = false;  // a non-looping entry reports its completion once
  Listener onStart_, onComplete_, onEnd_;
};

// Plays animations of one skeleton data on numbered tracks; higher tracks pose over lower ones.
class AnimationState {
 public:
  using Listener = TrackEntry::Listener;

  explicit AnimationState(Ptr<SkeletonData> data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  // Replaces what plays on the track (and drops its queue). An empty name does nothing; an unknown one is logged.
  // Both give nullptr, as does a negative track.
  Ptr<TrackEntry> setAnimation(int track, const std::string& name, bool loop);
  // Queues behind the last entry of the track. delay > 0: starts that many seconds after the previous entry starts.
  // delay <= 0: starts when the previous entry ends, moved earlier by -delay (a looping one ends with the loop that
  // plays when this is queued). On an empty track the entry starts after max(delay, 0) seconds.
  Ptr<TrackEntry> addAnimation(int track, const std::string& name, bool loop, float delay);
  void clearTrack(int track);
  void clearTracks();

  Ptr<TrackEntry> current(int track) const;
  // The current entries of all tracks, lowest track first.
  std::vector<Ptr<TrackEntry>> currentEntries() const;

  void setTimeScale(float scale);  // negative counts as 0
  float timeScale() const { return timeScale_; }

  // The length of an animation in seconds; 0 and a log line when there is none of that name.
  float duration(const std::string& name) const { return data_->duration(name); }

  // Advances every track, then delivers the events of the step and of every call since the last update (so an
  // entry's listeners set right after setAnimation hear its start). Listeners may set, add and clear animations.
  void update(float dt);
  // Poses the skeleton: the set-up pose, then each track's current entry from the lowest track up.
  void apply(Skeleton& skeleton) const;

  // Called for every entry of every track, after the entry's own listener.
  void setStartListener(Listener listener) { onStart_ = std::move(listener); }
  void setCompleteListener(Listener listener) { onComplete_ = std::move(listener); }
  void setEndListener(Listener listener) { onEnd_ = std::move(listener); }

 private:
  enum class Event { Start, Complete, End };
  struct Track {
    Ptr<TrackEntry> current;
    std::deque<Ptr<TrackEntry>> queue;
    float wait = 0;  // time spent empty with a delayed entry waiting
  };

  Ptr<TrackEntry> makeEntry(int track, const std::string& name, bool loop);
  void start(Track& track, const Ptr<TrackEntry>& entry, float time);
  void end(Track& track);
  void dropQueue(Track& track);
  void advance(Track& track, float dt);
  void completions(TrackEntry& entry, float from, float to);
  void dispatch();

  Ptr<SkeletonData> data_;
  std::map<int, Track> tracks_;
  float timeScale_ = 1;
  std::vector<std::pair<Event, Ptr<TrackEntry>>> events_;
  bool dispatching_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // lets dispatch stop if a listener destroys us
  Listener onStart_, onComplete_, onEnd_;
};

}  // namespace engine
