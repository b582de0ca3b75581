/*
 * Checks which files AudioManager asks the player for, what its calls return, and how it handles
 * the single background loop and preloading. The fixture registers a few sound files and chooses
 * the language "Jp" before each test. The tests then compare the lists of sounds played, loops
 * started and files not found, and move time on with wait() where a sound has to end or a preload
 * to finish.
 */
#include <gmock/gmock.h>

#include "Stage.h"
#include "app/AudioManager.h"
#include "app/GameManager.h"

using engine::AudioPlayer;
using testing::ElementsAre;

struct Sounds : Stage {
  AudioManager* audio = nullptr;
  void SetUp() override {
    Stage::SetUp();
    for (const char* name :
         {"sounds/click.mp3", "sounds/music.mp3", "sounds/other.mp3", "sounds/after.mp3", "number/Jp/7.mp3"})
      addSound(name);
    GameManager::getInstance()->setLanguage("Jp");
    audio = AudioManager::getInstance();
  }
};

TEST_F(Sounds, PathsAreFolderAndNameAndTheVoicesOfTheCurrentLanguage) {
  EXPECT_GT(audio->playClickEffect(), 0);
  EXPECT_GT(audio->playEffect("other", "sounds", false, 0.5f), 0);
  EXPECT_GT(audio->playEffectNumber("7"), 0);
  GameManager::getInstance()->setLanguage("Fr");
  // The call is still made and its path lands in the missing list, unlike a call with the sound
  // off, which answers 0.
  EXPECT_EQ(audio->playEffectNumber("7"), AudioPlayer::kInvalidId);  // no such file: the player's answer
  EXPECT_THAT(sounds, ElementsAre("sounds/click.mp3", "sounds/other.mp3", "number/Jp/7.mp3"));
  EXPECT_THAT(missing, ElementsAre("number/Fr/7.mp3"));
}

TEST_F(Sounds, NothingPlaysWhileTheSoundIsOffAndARunningBackgroundGoesOn) {
  int music = audio->playBackgroundEffect("music", "sounds");
  ASSERT_GT(music, 0);
  // Switched off after the loop began: this blocks new sounds but does not stop what is playing.
  GameManager::getInstance()->setSoundOn(false);
  EXPECT_EQ(audio->playEffect("other", "sounds"), 0);
  EXPECT_EQ(audio->playClickEffect(), 0);
  EXPECT_EQ(audio->playEffectNumber("7"), 0);
  EXPECT_EQ(audio->playTwoEffect("other", "sounds", "after", "sounds"), 0);
  EXPECT_EQ(audio->playBackgroundEffect("other", "sounds"), 0);
  wait(1);
  EXPECT_TRUE(AudioPlayer::instance().isPlaying(music));
  // The refused background call must not overwrite the id, or the running loop could no longer be
  // stopped through the manager.
  EXPECT_EQ(audio->getBackgroundAudioId(), music);
  EXPECT_THAT(sounds, ElementsAre("sounds/music.mp3"));
  EXPECT_THAT(loops, ElementsAre("sounds/music.mp3"));
}

TEST_F(Sounds, OneBackgroundLoopAtATime) {
  audio->stopBackgroundEffect();  // before any: nothing to stop
  int first = audio->playBackgroundEffect("music", "sounds");
  wait(1);
  EXPECT_TRUE(AudioPlayer::instance().isPlaying(first));
  // Starting a second loop stops the first without a call to stopBackgroundEffect().
  int second = audio->playBackgroundEffect("other", "sounds", true, 0.3f);
  EXPECT_FALSE(AudioPlayer::instance().isPlaying(first));
  EXPECT_TRUE(AudioPlayer::instance().isPlaying(second));
  audio->stopBackgroundEffect();
  EXPECT_FALSE(AudioPlayer::instance().isPlaying(second));
  EXPECT_THAT(sounds, ElementsAre("sounds/music.mp3", "sounds/other.mp3"));
  EXPECT_THAT(loops, ElementsAre("sounds/music.mp3", "sounds/other.mp3"));
}

TEST_F(Sounds, TheSecondOfTwoEffectsPlaysOnceWhenTheFirstEnds) {
  audio->playTwoEffect("other", "sounds", "after", "sounds");
  wait(0.1);
  // The second effect must not start beside the first.
  EXPECT_THAT(sounds, ElementsAre("sounds/other.mp3"));
  wait(1);
  // One entry for each file shows that neither was repeated.
  EXPECT_THAT(sounds, ElementsAre("sounds/other.mp3", "sounds/after.mp3"));
}

TEST_F(Sounds, EachPreloadKeyCountsOncePerLaunch) {
  // Numbers 0 to 20, so 21 files for each language; the checks below look at both ends of that
  // range.
  for (int n = 0; n <= 20; ++n) {
    addSound("number/En/" + std::to_string(n) + ".mp3");
    addSound("number/Fr/" + std::to_string(n) + ".mp3");
  }
  GameManager::getInstance()->setLanguage("En");
  EXPECT_TRUE(audio->preloadNumberEffect("En"));
  EXPECT_FALSE(audio->preloadNumberEffect("En"));
  wait(0.1);
  EXPECT_TRUE(AudioPlayer::instance().isCached("number/En/0.mp3"));
  EXPECT_TRUE(AudioPlayer::instance().isCached("number/En/20.mp3"));
  // Preloading one language must leave the other alone.
  EXPECT_FALSE(AudioPlayer::instance().isCached("number/Fr/0.mp3"));

  GameManager::getInstance()->setLanguage("Fr");
  EXPECT_TRUE(audio->preloadNumberEffect("Fr"));
  wait(0.1);
  EXPECT_TRUE(AudioPlayer::instance().isCached("number/Fr/0.mp3"));
  EXPECT_TRUE(AudioPlayer::instance().isCached("number/Fr/20.mp3"));
  EXPECT_TRUE(missing.empty());

  // A key of another preload call counts too.
  EXPECT_FALSE(audio->preloadSound({"click"}, "sounds", "En"));
  // The same sound under an unused key is accepted, so it is the key that counts and not the file.
  EXPECT_TRUE(audio->preloadSound({"click"}, "sounds", "effects"));
  wait(0.1);
  EXPECT_TRUE(AudioPlayer::instance().isCached("sounds/click.mp3"));
}
