#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {

class DecodeWorker;

// Plays sounds by id. Every sound, music included, is a decoded chunk on a mixer channel of its own, so any
// number of loops run at once and loop without a gap.
//
// Ids start at 1 and only grow; kInvalidId names no sound. Files are decoded whole into a cache: `preload`
// decodes on a worker thread, and `play` of a file that is not cached yet decodes it there too and starts the
// sound as soon as it is ready (a frame or two later), so no frame waits for a decoder. Such a sound is known
// from the start, with a duration of 0 until its file is decoded; if the file then proves undecodable, the
// sound is dropped without a finish callback, and later plays of it fail at once.
//
// At most kMaxSounds sounds exist at once, waiting ones included; one more stops the oldest sound that does
// not loop, or fails with kInvalidId when all of them loop.
//
// Nothing is really played on a virtual clock, nor without a mixer: a sound then ends when its length has
// passed on the clock, which only moves with the frames. On a virtual clock files are decoded at once, so that
// a run replays exactly.
//
// Main thread only. Callbacks run inside `update()`, which the director calls once per frame.
class AudioPlayer {
 public:
  static constexpr int kInvalidId = -1;
  static constexpr int kMaxSounds = 32;

  using FinishCallback = std::function<void(int id, const std::string& path)>;
  using PreloadCallback = std::function<void(bool ok)>;
  using PlayObserver = std::function<void(const std::string& path, bool loop)>;

  static AudioPlayer& instance();

  // Starts a sound and returns its id, or kInvalidId (logged as missing) for a file that is absent or known
  // to be undecodable. The volume is clamped to [0, 1].
  int play(const std::string& path, bool loop = false, float volume = 1.0f);
  // Unknown or ended ids are ignored. Stopping a sound never calls its finish callback.
  void stop(int id);
  void stopAll();
  void pause(int id);
  void pauseAll();
  void resume(int id);
  // Resumes every paused sound, those paused one by one too.
  void resumeAll();
  // Called once, inside update(), when a sound ends by itself; a loop never does.
  void setFinishCallback(int id, FinishCallback callback);

  // Seconds of one pass of the sound; negative for an id that never played or has ended.
  float duration(int id) const;
  // Seconds played in the current pass; negative for an unknown id.
  float currentTime(int id) const;
  bool isPlaying(int id) const { return sounds_.count(id) > 0; }
  bool isPaused(int id) const;
  int soundCount() const { return int(sounds_.size()); }

  // Decodes a file into the cache; the callback runs in a later update() with whether it worked.
  void preload(const std::string& path, PreloadCallback callback = {});
  bool isCached(const std::string& path) const;
  void uncacheAll();

  // Told of every sound that starts, with the path as it was asked for.
  void setPlayObserver(PlayObserver observer) { observer_ = std::move(observer); }

  // Once per frame on the main thread: takes in decoded files, starts the sounds that waited for them, ends
  // sounds and runs the finish and preload callbacks.
  void update();
  // Stops everything and closes the device; the player stays usable, silent, afterwards.
  void shutdown();

  // Whether sounds reach a mixer (the real device, or the silent dummy one when there is none).
  bool hasMixer() const { return mixer_; }

 private:
  using ChunkPtr = std::shared_ptr<Mix_Chunk>;

  struct Clip {
    enum class State { Decoding, Ready, Failed } state = State::Decoding;
    std::string name;     // as first asked for, for the log
    ChunkPtr chunk;       // empty when there is no mixer
    float seconds = -1;   // decoded length, or header length while decoding
    uint64_t ticket = 0;  // matches the clip with its decoding job
    std::vector<PreloadCallback> waiting;
  };

  struct Sound {
    std::string path;  // as asked for
    std::string key;   // the clip's full path
    bool loop = false;
    float volume = 1;
    bool paused = false;
    bool started = false;    // false while its clip decodes
    bool simulated = false;  // timed on the clock, not played
    int channel = -1;
    bool channelLoops = false;
    ChunkPtr chunk;
    float seconds = 0;
    double startedAt = 0;  // clock seconds, moved on by pauses
    double pausedAt = 0;
    double endsAt = -1;  // seconds into the sound; negative: when the mixer says so, or never for a loop
    FinishCallback onFinish;
  };

  AudioPlayer();
  ~AudioPlayer();
  void openMixer();
  Clip& clipFor(const std::string& key, const std::string& name, bool urgent);
  void takeDecoded();
  void settle(const std::string& key, Clip& clip, Mix_Chunk* chunk);
  void start(Sound& sound);
  bool makeRoom();
  void halt(Sound& sound);
  void stopWhere(const std::function<bool(const Sound&)>& which);
  void failWaiting(Clip& clip);
  double elapsed(const Sound& sound) const;
  bool hasEnded(const Sound& sound) const;
  int freeChannel() const;
  float chunkSeconds(const Mix_Chunk* chunk) const;

  bool mixer_ = false;
  int nextId_ = 1;
  uint64_t nextTicket_ = 1;
  std::map<int, Sound> sounds_;  // in id order, so the oldest comes first
  std::unordered_map<std::string, Clip> clips_;
  std::vector<std::function<void()>> later_;  // callbacks for the next update()
  PlayObserver observer_;
  std::unique_ptr<DecodeWorker> worker_;
};

}  // namespace engine
