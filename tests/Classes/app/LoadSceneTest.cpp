/*
 * Checks how the loading scene settles the language, preloads the number voices and moves on to
 * the title. The fixture replaces the title scene with an empty one whose factory notes the stage
 * time, so that the hand-over can be measured against the progress bar. A test sets the device
 * language, runs the loading scene through the scene manager and then steps frames.
 */
#include <gmock/gmock.h>

#include "Stage.h"
#include "app/AudioManager.h"
#include "app/Device.h"
#include "app/GameManager.h"
#include "app/LoadScene.h"
#include "app/SceneManager.h"
#include "audio/AudioPlayer.h"

using engine::Director;
using engine::KeyValueStore;
using engine::Ptr;
using engine::Scene;

// An upper-case "PT" maps like "pt", while a code outside the list, a longer one or an empty one
// ends at "En". Korean is keyed by "ko": "kr" itself falls back to "En".
TEST(LanguageOfTheDevice, MapsTwoLetterCodesAndFallsBackToEnglish) {
  const std::vector<std::pair<std::string, std::string>> table = {
      {"zh", "Cn"}, {"cn", "Cn"},  {"tw", "Cn"}, {"fr", "Fr"}, {"de", "De"}, {"it", "It"}, {"es", "Es"},
      {"nl", "Nl"}, {"ru", "Ru"},  {"ko", "Kr"}, {"jp", "Jp"}, {"ja", "Jp"}, {"pt", "Pt"}, {"PT", "Pt"},
      {"tr", "Tr"}, {"vi", "Vn"},  {"id", "Id"}, {"in", "Id"}, {"th", "Th"}, {"en", "En"}, {"pl", "En"},
      {"kr", "En"}, {"por", "En"}, {"p", "En"},  {"", "En"}};
  for (const auto& [device, saved] : table) EXPECT_EQ(LoadScene::languageForDevice(device), saved) << device;
}

struct Loading : Stage {
  std::vector<double> titleAskedAt;

  void SetUp() override {
    Stage::SetUp();
    SceneManager::getInstance()->setFactory(HOME_SCENE, [this] {
      titleAskedAt.push_back(seconds);
      return Scene::create();
    });
  }
  // The language has to be set before the scene runs, because it is already saved when this
  // returns. The result is null if the running scene is not a LoadScene.
  LoadScene* launch(const std::string& deviceLanguage) {
    engine::Device::instance().setLanguageCode(deviceLanguage);
    SceneManager::getInstance()->runSceneWithType(LOAD_SCENE, 0);
    return dynamic_cast<LoadScene*>(Director::instance().runningScene());
  }
};

TEST_F(Loading, AFirstLaunchSavesTheDevicesLanguageAndPreloadsItsVoices) {
  for (int n = 0; n <= 20; ++n) addSound("number/Pt/" + std::to_string(n) + ".mp3");
  ASSERT_NE(launch("pt"), nullptr);
  EXPECT_EQ(KeyValueStore::instance().getString("GMLanguage"), "Pt");
  wait(0.5);
  EXPECT_TRUE(engine::AudioPlayer::instance().isCached("number/Pt/0.mp3"));
  EXPECT_TRUE(engine::AudioPlayer::instance().isCached("number/Pt/20.mp3"));
  // Already preloaded for this launch.
  EXPECT_FALSE(AudioManager::getInstance()->preloadNumberEffect("Pt"));
}

TEST_F(Loading, ASavedLanguageStaysWhateverTheDeviceSays) {
  // "Klingon" is no value of the mapping, so this also shows that a saved string is kept
  // unchecked.
  for (const std::string saved : {"Fr", "Klingon"}) {
    KeyValueStore::instance().setString("GMLanguage", saved);
    launch("de");
    EXPECT_EQ(KeyValueStore::instance().getString("GMLanguage"), saved);
  }
}

TEST_F(Loading, FiveStepsFillTheBarAndTheTitleComesOneAndAHalfSecondsAfterTheLast) {
  LoadScene* scene = launch("en");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getProgressBar()->percentage(), 0);
  EXPECT_EQ(scene->getProgressBar()->rotation(), 180);

  std::vector<float> percentages;
  double full = -1;
  const double clockAtStart = engine::Clock::instance().seconds();
  // The limit of 5 s ends the loop if the bar never fills.
  while (full < 0 && seconds < 5) {
    const float before = scene->getProgressBar()->percentage();
    frame();
    const float after = scene->getProgressBar()->percentage();
    // Only changes are recorded, so the list holds one entry per step however many frames lie
    // between them.
    if (after != before) percentages.push_back(after);
    if (after == 100) full = seconds;
  }
  EXPECT_THAT(percentages, testing::ElementsAre(30, 60, 80, 90, 100));
  // Four of the steps also pause the main thread for 0.1 s each, on the clock.
  EXPECT_NEAR(engine::Clock::instance().seconds() - clockAtStart - seconds, 0.4, 1e-6);

  // Just short of the 1.5 s exit: the bar has faded and grown, but the title must not have been
  // asked for. The next 0.1 s crosses the mark.
  wait(1.45);
  EXPECT_TRUE(titleAskedAt.empty());
  EXPECT_EQ(scene->getProgressBar()->opacity(), 0);
  EXPECT_FLOAT_EQ(scene->getProgressBar()->scale(), 5.0f);
  EXPECT_EQ(scene->getLoadingSprite()->opacity(), 0);
  wait(0.1);
  ASSERT_EQ(titleAskedAt.size(), 1u);
  // The title may come up to one and a half frames late, but not early beyond rounding.
  EXPECT_NEAR(titleAskedAt[0] - full, 1.5, 1.5 / 60);
  EXPECT_GE(titleAskedAt[0] - full, 1.5 - 1e-6);

  wait(1);
  EXPECT_EQ(SceneManager::getInstance()->getCurrentSceneType(), HOME_SCENE);
  EXPECT_EQ(SceneManager::getInstance()->getLastSceneType(), LOAD_SCENE);
  EXPECT_TRUE(logHas("set percent"));
}
