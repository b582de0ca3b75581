#pragma once

#include <string>
#include <vector>

// The game's front to the audio player: effects by folder and name, one background sound and the number voices
// of the current language. Plays nothing while the sound setting "GMSoundOn" is off (the play calls then
// answer 0).
class AudioManager {
 public:
  static AudioManager* getInstance();

  // Each key preloads once per launch; false (and nothing done) for a key seen before.
  virtual bool preloadSound(const std::vector<std::string>& names, const std::string& folder, const std::string& key);
  // The voices 0 to 20 of the current language.
  virtual bool preloadNumberEffect(const std::string& key);
  // Decodes the effects a scene plays only later while the scene is built, so that their first play waits for no
  // decoder inside a frame. A file that is not there is left to be reported when it is played.
  void prepareEffects(const std::vector<std::string>& names, const std::string& folder);
  virtual ~AudioManager() = default;

  int playEffect(const std::string& name, const std::string& folder, bool loop = false, float volume = 1.0f);
  int playClickEffect();
  // "number/<language>/<name>.mp3".
  int playEffectNumber(const std::string& name, bool loop = false);
  // Stops the previous background sound first.
  int playBackgroundEffect(const std::string& name, const std::string& folder, bool loop = true, float volume = 1.0f);
  void stopBackgroundEffect();
  void pauseBackgroundEffect();
  void resumBackgroundEffect();
  // Plays the second sound once when the first one ends.
  int playTwoEffect(const std::string& name, const std::string& folder, const std::string& secondName,
                    const std::string& secondFolder, bool loop = false);
  void stopEffect(int id);
  void stopAllEffect();

  void setSoundState(bool) {}
  void setMusicState(bool) {}
  bool getSoundState() const { return soundState; }
  bool getMusicState() const { return musicState; }
  void restoreAudioState() {}

  int getBackgroundAudioId() const { return backgroundAudioId; }

  static std::string effectPath(const std::string& folder, const std::string& name);
  static std::string voicePath(const std::string& language, const std::string& name);

 private:
  AudioManager() = default;
  bool remember(const std::string& key);

  std::vector<std::string> preloadKeys;
  bool soundState = false;
  bool musicState = false;
  int backgroundAudioId = -1;
};
