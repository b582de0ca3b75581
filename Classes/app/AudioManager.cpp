/*
 * Turns folder, effect and language names into mp3 paths and hands them to the engine's audio
 * player. Play calls first check the sound setting, while preloading ignores it. Two pieces of
 * state are kept between calls: the preload keys already used, and the id of the latest background
 * sound, on which the stop, pause and resume calls act.
 */
#include "app/AudioManager.h"

#include <algorithm>

#include "app/GameManager.h"
#include "audio/AudioPlayer.h"
#include "core/Files.h"

using engine::AudioPlayer;

namespace {

constexpr int kHighestPreloadedVoice = 20;

// Read at every play call, so a changed setting counts from the next sound on; sounds already
// playing are not touched.
bool soundOn() { return GameManager::getInstance()->getSoundOn(); }

}  // namespace

AudioManager* AudioManager::getInstance() {
  static AudioManager* instance = new AudioManager();
  return instance;
}

std::string AudioManager::effectPath(const std::string& folder, const std::string& name) {
  return folder + "/" + name + ".mp3";
}

std::string AudioManager::voicePath(const std::string& language, const std::string& name) {
  return "number/" + language + "/" + name + ".mp3";
}

// Records the key before anything is loaded. preloadSound() and preloadNumberEffect() share this
// one list, so a key used by one is also spent for the other.
bool AudioManager::remember(const std::string& key) {
  if (std::find(preloadKeys.begin(), preloadKeys.end(), key) != preloadKeys.end()) return false;
  preloadKeys.push_back(key);
  return true;
}

bool AudioManager::preloadSound(const std::vector<std::string>& names, const std::string& folder,
                                const std::string& key) {
  // The key alone decides: a new list of names under an old key loads nothing.
  if (!remember(key)) return false;
  for (const auto& name : names) AudioPlayer::instance().preload(effectPath(folder, name));
  return true;
}

void AudioManager::prepareEffects(const std::vector<std::string>& names, const std::string& folder) {
  for (const auto& name : names)
    if (const std::string path = effectPath(folder, name); engine::Files::instance().exists(path))
      AudioPlayer::instance().preload(path);
}

bool AudioManager::preloadNumberEffect(const std::string& key) {
  if (!remember(key)) return false;
  // The language is taken at the time of the call and is not part of the key.
  const std::string language = GameManager::getInstance()->getLanguage();
  for (int n = 0; n <= kHighestPreloadedVoice; ++n)
    AudioPlayer::instance().preload(voicePath(language, std::to_string(n)));
  return true;
}

int AudioManager::playEffect(const std::string& name, const std::string& folder, bool loop, float volume) {
  if (!soundOn()) return 0;
  return AudioPlayer::instance().play(effectPath(folder, name), loop, volume);
}

int AudioManager::playClickEffect() { return playEffect("click", "sounds", false, 1.0f); }

int AudioManager::playEffectNumber(const std::string& name, bool loop) {
  if (!soundOn()) return 0;
  // With language "en" and name "7" the path is "number/en/7.mp3".
  return AudioPlayer::instance().play(voicePath(GameManager::getInstance()->getLanguage(), name), loop, 1.0f);
}

int AudioManager::playBackgroundEffect(const std::string& name, const std::string& folder, bool loop, float volume) {
  if (!soundOn()) return 0;
  // Must come before the new id is stored, or the old sound could no longer be reached through
  // this class.
  AudioPlayer::instance().stop(backgroundAudioId);
  backgroundAudioId = AudioPlayer::instance().play(effectPath(folder, name), loop, volume);
  return backgroundAudioId;
}

// The id is kept after the stop; it is replaced only when the next background sound is played.
void AudioManager::stopBackgroundEffect() { AudioPlayer::instance().stop(backgroundAudioId); }

void AudioManager::pauseBackgroundEffect() { AudioPlayer::instance().pause(backgroundAudioId); }

void AudioManager::resumBackgroundEffect() { AudioPlayer::instance().resume(backgroundAudioId); }

int AudioManager::playTwoEffect(const std::string& name, const std::string& folder, const std::string& secondName,
                                const std::string& secondFolder, bool loop) {
  if (!soundOn()) return 0;
  int id = AudioPlayer::instance().play(effectPath(folder, name), loop, 1.0f);
  // If the first sound did not start there is no end to wait for, so the second is not played
  // either.
  if (id != AudioPlayer::kInvalidId) {
    std::string second = effectPath(secondFolder, secondName);
    AudioPlayer::instance().setFinishCallback(
        id, [second](int, const std::string&) { AudioPlayer::instance().play(second, false, 1.0f); });
  }
  return id;
}

void AudioManager::stopEffect(int id) { AudioPlayer::instance().stop(id); }

void AudioManager::stopAllEffect() { AudioPlayer::instance().stopAll(); }
