/*
 * Plays sounds from a cache of decoded clips, keyed by full path, and tracks each live sound by
 * id. A play or preload finds or creates the clip; a clip still decoding on the worker is
 * completed by settle() in a later update(), which starts the sounds waiting for it. Sounds then
 * end by their mixer channel or by the clock, and update() reports them. A sound refers to its
 * clip by key, so clips may be dropped only after the sounds are stopped.
 */
#include "audio/AudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/DecodeWorker.h"
#include "audio/SoundLength.h"
#include "core/Clock.h"
#include "core/Files.h"
#include "core/Log.h"

namespace engine {

namespace {

double now() { return Clock::instance().seconds(); }

// Maps 0..1 to SDL_mixer's 0..128, so 0.5 gives 64.
int mixerVolume(float volume) { return int(std::lround(volume * MIX_MAX_VOLUME)); }

bool openDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
  // Undoes the initialisation, so that a second attempt initialises audio afresh and can pick
  // another driver.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

}  // namespace

AudioPlayer& AudioPlayer::instance() {
  // Never destroyed: a sound may still be asked for while the process ends.
  static AudioPlayer* player = new AudioPlayer;
  return *player;
}

AudioPlayer::AudioPlayer() { openMixer(); }

AudioPlayer::~AudioPlayer() { shutdown(); }

void AudioPlayer::openMixer() {
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  mixer_ = openDevice();
  if (!mixer_) {
    // Without a device the game runs silent; the dummy driver still mixes, so sounds keep their timing.
    log::info("audio: no device ({}), sounds play silently", SDL_GetError());
    // The hint is read when the audio subsystem starts, so it has to be set before the second
    // openDevice(). Override priority makes it win over an environment variable.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    mixer_ = openDevice();
  }
  if (!mixer_) {
    log::info("audio: no mixer ({}), sounds are only timed", SDL_GetError());
    return;
  }
  Mix_AllocateChannels(kMaxSounds);
}

void AudioPlayer::shutdown() {
  // Channels are halted and chunks released before the mixer closes. Callbacks still queued are
  // dropped without running. A second call, such as the destructor's, finds mixer_ false and stops
  // early.
  stopAll();
  worker_.reset();
  clips_.clear();
  later_.clear();
  if (!mixer_) return;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixer_ = false;
}

float AudioPlayer::chunkSeconds(const Mix_Chunk* chunk) const {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels)) return 0;
  // The chunk is already in the device's format. At 44100 Hz, 2 channels and 16 bits this is
  // 176400 bytes a second, so 352800 bytes last 2 s.
  double bytesPerSecond = double(rate) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  return float(chunk->alen / bytesPerSecond);
}

// The clip of a full path, made on first use. Without a mixer only its length is read; on a virtual clock
// it is decoded at once so that runs replay; otherwise the worker decodes it.
AudioPlayer::Clip& AudioPlayer::clipFor(const std::string& key, const std::string& name, bool urgent) {
  // References into an unordered_map survive later insertions, so the returned clip stays valid
  // until it is erased. A clip that failed is found here again and is not retried while it stays
  // cached.
  auto [it, made] = clips_.try_emplace(key);
  Clip& clip = it->second;
  if (!made) {
    // A preload may have queued this file without urgency; a play now needs it sooner.
    if (urgent && clip.state == Clip::State::Decoding && worker_) worker_->hurry(key);
    return clip;
  }
  clip.name = name;
  clip.ticket = nextTicket_++;
  if (!mixer_) {
    auto bytes = Files::instance().read(key, false);
    clip.seconds = bytes ? soundLength(bytes->data(), bytes->size()) : -1;
    clip.state = clip.seconds >= 0 ? Clip::State::Ready : Clip::State::Failed;
    if (clip.state == Clip::State::Failed) log::missing(name, "cannot be decoded");
  } else if (Clock::instance().isVirtual()) {
    settle(key, clip, decodeFile(key));
  } else {
    if (!worker_) worker_ = std::make_unique<DecodeWorker>();
    worker_->add(key, clip.ticket, urgent);
  }
  return clip;
}

void AudioPlayer::takeDecoded() {
  if (!worker_) return;
  for (auto& result : worker_->take()) {
    auto it = clips_.find(result.path);
    // The path alone is not enough: if a file is uncached and asked for again, its first job may
    // carry ticket 5 and the clip ticket 6. Result 5 is then freed and the clip waits for its own.
    bool wanted = it != clips_.end() && it->second.ticket == result.ticket;
    if (wanted)
      settle(result.path, it->second, result.chunk);
    else if (result.chunk)
      Mix_FreeChunk(result.chunk);  // uncached while it was decoding
  }
}

// Records a decoding's outcome, answers the preloads and starts or drops the sounds that waited for it.
void AudioPlayer::settle(const std::string& key, Clip& clip, Mix_Chunk* chunk) {
  bool ok = chunk != nullptr;
  if (ok) {
    // The clip takes ownership of the chunk, and each sound that starts shares it, so it is freed
    // when the last holder lets go.
    clip.chunk = ChunkPtr(chunk, Mix_FreeChunk);
    clip.seconds = chunkSeconds(chunk);
    clip.state = Clip::State::Ready;
  } else {
    clip.state = Clip::State::Failed;
    log::missing(clip.name, "cannot be decoded");
  }
  // Queued instead of called, because a callback may play or stop sounds while the loop below
  // walks sounds_.
  for (auto& callback : clip.waiting) later_.push_back([callback, ok] { callback(ok); });
  clip.waiting.clear();
  for (auto it = sounds_.begin(); it != sounds_.end();) {
    Sound& sound = it->second;
    if (sound.key != key || sound.started) {
      ++it;
    } else if (!ok) {
      it = sounds_.erase(it);  // never played, so it does not finish either
    } else {
      sound.seconds = clip.seconds;
      // A paused sound stays unstarted here; resume() starts it.
      if (!sound.paused) start(sound);
      ++it;
    }
  }
}

// Gives the lowest channel no sound holds: with 0 and 2 taken, 1. A sound being started holds none
// yet and at most kMaxSounds exist, so one is free at that point.
int AudioPlayer::freeChannel() const {
  std::vector<bool> used(kMaxSounds);
  for (const auto& [id, sound] : sounds_)
    if (sound.channel >= 0) used[sound.channel] = true;
  auto it = std::find(used.begin(), used.end(), false);
  return it == used.end() ? -1 : int(it - used.begin());
}

void AudioPlayer::start(Sound& sound) {
  const Clip& clip = clips_.at(sound.key);
  sound.started = true;
  sound.seconds = clip.seconds;
  sound.startedAt = now();
  // Set before the mixer is tried, so that a sound the mixer refuses below can still end by the
  // clock.
  sound.endsAt = sound.loop ? -1 : sound.seconds;
  if (sound.simulated || !clip.chunk) return;
  sound.chunk = clip.chunk;
  sound.channel = freeChannel();
  sound.channelLoops = sound.loop;
  Mix_Volume(sound.channel, mixerVolume(sound.volume));
  if (Mix_PlayChannel(sound.channel, sound.chunk.get(), sound.loop ? -1 : 0) < 0) {
    log::info("audio: {} not mixed ({}), timed instead", sound.path, Mix_GetError());
    sound.channel = -1;
    sound.simulated = true;
  }
}

// Stops the oldest sound that does not loop, to make room for one more.
bool AudioPlayer::makeRoom() {
  // The map is in id order, so the first match is the oldest: with 3 looping, 5 and 8 playing
  // once, 5 goes. Its finish callback is not called.
  auto it = std::find_if(sounds_.begin(), sounds_.end(), [](const auto& entry) { return !entry.second.loop; });
  if (it == sounds_.end()) return false;
  halt(it->second);
  sounds_.erase(it);
  return true;
}

// Must come before the sound is erased, as erasing may release the chunk the channel is still
// reading.
void AudioPlayer::halt(Sound& sound) {
  if (sound.channel >= 0) Mix_HaltChannel(sound.channel);
  sound.channel = -1;
}

int AudioPlayer::play(const std::string& path, bool loop, float volume) {
  auto key = Files::instance().fullPath(path);
  if (key.empty()) {
    log::missing(path);
    return kInvalidId;
  }
  // Asked before clipFor(), which inserts the key.
  bool known = clips_.count(key) > 0;
  Clip& clip = clipFor(key, path, true);
  if (clip.state == Clip::State::Failed) {
    if (known) log::missing(path, "cannot be decoded");  // a new clip has said so already
    return kInvalidId;
  }
  // Room is made only once the file is known not to have failed, so a bad path does not cost
  // another sound its place. makeRoom() leaves clips_ alone, so the clip reference stays good.
  if (int(sounds_.size()) >= kMaxSounds && !makeRoom()) {
    log::info("audio: {} not played, {} loops already play", path, kMaxSounds);
    return kInvalidId;
  }
  int id = nextId_++;
  Sound& sound = sounds_[id];
  sound.path = path;
  sound.key = key;
  sound.loop = loop;
  sound.volume = std::clamp(volume, 0.0f, 1.0f);
  sound.simulated = !mixer_ || Clock::instance().isVirtual();
  sound.seconds = clip.seconds;
  if (clip.state == Clip::State::Ready) start(sound);
  // The observer is told here even when the sound is still waiting for its file to decode.
  if (observer_) observer_(path, loop);
  return id;
}

void AudioPlayer::stop(int id) {
  auto it = sounds_.find(id);
  if (it == sounds_.end()) return;
  halt(it->second);
  sounds_.erase(it);
}

void AudioPlayer::stopWhere(const std::function<bool(const Sound&)>& which) {
  for (auto it = sounds_.begin(); it != sounds_.end();) {
    if (which(it->second)) {
      halt(it->second);
      it = sounds_.erase(it);
    } else {
      ++it;
    }
  }
}

void AudioPlayer::stopAll() {
  stopWhere([](const Sound&) { return true; });
}

void AudioPlayer::pause(int id) {
  auto it = sounds_.find(id);
  if (it == sounds_.end() || it->second.paused) return;
  Sound& sound = it->second;
  sound.paused = true;
  sound.pausedAt = now();
  if (sound.channel >= 0) Mix_Pause(sound.channel);
}

void AudioPlayer::pauseAll() {
  // pause() never erases, so calling it inside this loop is fine; the same goes for resume() in
  // resumeAll().
  for (auto& [id, sound] : sounds_) pause(id);
}

void AudioPlayer::resume(int id) {
  auto it = sounds_.find(id);
  if (it == sounds_.end() || !it->second.paused) return;
  Sound& sound = it->second;
  sound.paused = false;
  if (sound.started) {
    // Shifts the start by the length of the pause: started at 10, paused at 12 and resumed at 20,
    // it counts from 18 and is still 2 s in.
    sound.startedAt += now() - sound.pausedAt;
    if (sound.channel >= 0) Mix_Resume(sound.channel);
  } else if (clips_.at(sound.key).state == Clip::State::Ready) {
    start(sound);
  }
}

void AudioPlayer::resumeAll() {
  for (auto& [id, sound] : sounds_) resume(id);
}

bool AudioPlayer::isPaused(int id) const {
  auto it = sounds_.find(id);
  return it != sounds_.end() && it->second.paused;
}

void AudioPlayer::setFinishCallback(int id, FinishCallback callback) {
  auto it = sounds_.find(id);
  // For an id that has already ended the callback is dropped and will not run.
  if (it != sounds_.end()) it->second.onFinish = std::move(callback);
}

double AudioPlayer::elapsed(const Sound& sound) const {
  if (!sound.started) return 0;
  return (sound.paused ? sound.pausedAt : now()) - sound.startedAt;
}

float AudioPlayer::duration(int id) const {
  auto it = sounds_.find(id);
  if (it == sounds_.end()) return -1;
  return std::max(0.0f, it->second.seconds);  // 0 while the file decodes
}

float AudioPlayer::currentTime(int id) const {
  auto it = sounds_.find(id);
  if (it == sounds_.end()) return -1;
  const Sound& sound = it->second;
  double t = elapsed(sound);
  // Also keeps fmod from dividing by zero. Below, 7 s into a 3 s loop reads as 1, while a sound
  // played once stops at its length.
  if (sound.seconds <= 0) return 0;
  return float(sound.loop || sound.channelLoops ? std::fmod(t, sound.seconds) : std::min<double>(t, sound.seconds));
}

bool AudioPlayer::hasEnded(const Sound& sound) const {
  if (!sound.started || sound.paused) return false;
  if (sound.channel >= 0 && !Mix_Playing(sound.channel)) return true;
  // A mixer channel that does not loop ends on its own; the others end by the clock.
  bool timed = sound.channel < 0 || sound.channelLoops;
  return timed && sound.endsAt >= 0 && elapsed(sound) >= sound.endsAt;
}

void AudioPlayer::preload(const std::string& path, PreloadCallback callback) {
  auto key = Files::instance().fullPath(path);
  if (key.empty()) {
    log::missing(path);
    // Even an answer known at once goes through the queue, so the callback does not run inside
    // preload() itself.
    if (callback) later_.push_back([callback] { callback(false); });
    return;
  }
  Clip& clip = clipFor(key, path, false);
  if (!callback) return;
  if (clip.state == Clip::State::Decoding)
    clip.waiting.push_back(std::move(callback));
  else
    later_.push_back([callback, ok = clip.state == Clip::State::Ready] { callback(ok); });
}

bool AudioPlayer::isCached(const std::string& path) const {
  auto it = clips_.find(Files::instance().fullPath(path));
  return it != clips_.end() && it->second.state == Clip::State::Ready;
}

void AudioPlayer::failWaiting(Clip& clip) {
  for (auto& callback : clip.waiting) later_.push_back([callback] { callback(false); });
  clip.waiting.clear();
}

void AudioPlayer::uncacheAll() {
  // Sounds go first, because start() and resume() look their clip up with at(), which throws for a
  // missing key.
  stopAll();
  for (auto& [key, clip] : clips_) failWaiting(clip);
  if (worker_) worker_->forget("");
  clips_.clear();
}

void AudioPlayer::update() {
  // Comes first, so a sound whose file has just been decoded starts in this same frame.
  takeDecoded();
  struct Finished {
    int id;
    std::string path;
    FinishCallback callback;
  };
  std::vector<Finished> finished;
  for (auto it = sounds_.begin(); it != sounds_.end();) {
    Sound& sound = it->second;
    bool restart =
        sound.loop && !sound.channelLoops && sound.channel >= 0 && !sound.paused && !Mix_Playing(sound.channel);
    if (restart) {
      // Switched to a loop while it played once: the channel plays it on from its end.
      Mix_PlayChannel(sound.channel, sound.chunk.get(), -1);
      sound.channelLoops = true;
      sound.startedAt = now();
      ++it;
    } else if (hasEnded(sound)) {
      halt(sound);
      // Path and callback are moved out and the sound erased before any callback runs. A finish
      // callback may therefore play or stop sounds freely, and isPlaying() is already false for
      // its own id.
      finished.push_back({it->first, std::move(sound.path), std::move(sound.onFinish)});
      it = sounds_.erase(it);
    } else {
      ++it;
    }
  }
  // Takes the whole queue out first, so what a callback queues waits for the next update() and
  // cannot disturb this loop. Preload answers run before finish callbacks.
  for (auto& callback : std::exchange(later_, {})) callback();
  for (auto& done : finished)
    if (done.callback) done.callback(done.id, done.path);
}

}  // namespace engine
