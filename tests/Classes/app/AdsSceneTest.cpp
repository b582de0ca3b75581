/*
 * Checks how an AdsScene on stage reacts to the advertising events: the sound hook at once, the
 * reward hook 0.2 seconds later, the money hook after a rewarded video. The Activity subclass
 * writes the time of each reward into the fixture's list, using the fixture's own clock, so delays
 * are measured in simulated time. show() puts a new activity on stage, replacing the running scene
 * if there is one.
 */
#include <gmock/gmock.h>

#include "Stage.h"
#include "app/AdsScene.h"
#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "common/GameConstants.h"
#include "scene/Scene.h"

using engine::Director;
using engine::Ptr;
using engine::Scene;

namespace {

// An activity that records when its hooks run.
class Activity : public AdsScene {
 public:
  // Both pointers must be set before a reward can arrive, since onAdsRewarded() uses them
  // unchecked; they point into the fixture.
  std::vector<double>* rewards = nullptr;
  const double* now = nullptr;
  int soundsTurnedOn = 0, moneyIncreased = 0;
  void onAdsRewarded() override { rewards->push_back(*now); }
  void turnOnSound() override { ++soundsTurnedOn; }
  void moneyIncrease() override { ++moneyIncreased; }
};

}  // namespace

struct Road : Stage {
  std::vector<double> rewards;

  Ptr<Activity> show() {
    auto scene = Scene::create();
    auto activity = engine::make<Activity>();
    activity->rewards = &rewards;
    activity->now = &seconds;
    activity->initAdsScene();
    scene->addChild(activity);
    if (Director::instance().runningScene())
      Director::instance().replaceScene(scene);
    else
      Director::instance().runWithScene(scene);
    frame();
    return activity;
  }
};

TEST_F(Road, TheActivityLeavesAFifthOfASecondAfterShowInterstial) {
  auto activity = show();
  const double asked = seconds;
  GameManager::getInstance()->showInterstial();
  EXPECT_EQ(activity->soundsTurnedOn, 1);  // at once
  EXPECT_TRUE(rewards.empty());
  wait(0.15);
  EXPECT_TRUE(rewards.empty());
  // The two waits add up to 0.25 s, so the checks fall on either side of the 0.2 s delay.
  wait(0.1);
  ASSERT_EQ(rewards.size(), 1u);
  // The tolerance is a frame and a half, 0.025 s, because time advances in whole frames.
  EXPECT_NEAR(rewards[0] - asked, 0.2, 1.5 / 60);
}

TEST_F(Road, TwoCallsWithinTheDelayGiveTwoRewardsEachAfterItsOwnDelay) {
  show();
  const double first = seconds;
  GameManager::getInstance()->showInterstial();
  // Shorter than the delay, so the second call comes while the first is pending: rewards are due
  // 0.2 s and 0.3 s after the first call.
  wait(0.1);
  const double second = seconds;
  GameManager::getInstance()->showInterstial();
  wait(0.5);
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_NEAR(rewards[0] - first, 0.2, 1.5 / 60);
  EXPECT_NEAR(rewards[1] - second, 0.2, 1.5 / 60);
}

TEST_F(Road, OnlyTheSceneOnStageHearsAndAReplacedOneGetsNoReward) {
  // Built but never shown: it hears nothing.
  auto unseen = engine::make<Activity>();
  unseen->rewards = &rewards;
  unseen->now = &seconds;
  unseen->initAdsScene();

  auto first = show();
  GameManager::getInstance()->showInterstial();
  // Another scene replaces it before the delay ends: the delay stops with the scene that left.
  auto second = show();
  wait(1);
  EXPECT_FALSE(first->isRunning());
  EXPECT_TRUE(rewards.empty());

  GameManager::getInstance()->showInterstial();
  wait(0.5);
  EXPECT_EQ(rewards.size(), 1u);
  // Still 1 from its own turn on stage: the second call no longer reached it.
  EXPECT_EQ(first->soundsTurnedOn, 1);
  EXPECT_EQ(second->soundsTurnedOn, 1);
  EXPECT_EQ(unseen->soundsTurnedOn, 0);
}

TEST_F(Road, TheRewardedVideoEventIncreasesMoneyAndTurnOffSoundStopsTheBackground) {
  addSound("sounds/music.mp3");
  auto activity = show();
  Director::instance().events().dispatchCustom(ADMOB_REWARDED_VIDEO_EVENT);
  wait(0.3);
  EXPECT_EQ(activity->moneyIncreased, 1);
  // The 0.3 s wait outlasts the reward delay, so an empty list shows that this event gives no
  // reward.
  EXPECT_TRUE(rewards.empty());

  int music = AudioManager::getInstance()->playBackgroundEffect("music", "sounds");
  ASSERT_GT(music, 0);
  Director::instance().events().dispatchCustom(ADMOB_TURN_OFF_SOUND);
  EXPECT_FALSE(engine::AudioPlayer::instance().isPlaying(music));
}

TEST_F(Road, ABaseSceneWithoutItsOwnRewardStaysWhereItIs) {
  auto scene = Scene::create();
  auto layer = engine::make<AdsScene>();
  layer->initAdsScene();
  scene->addChild(layer);
  Director::instance().runWithScene(scene);
  frame();
  GameManager::getInstance()->showInterstial();
  wait(0.5);
  // The base class's own reward hook has run by now and has not changed the scene.
  EXPECT_EQ(Director::instance().runningScene(), scene.get());
  EXPECT_TRUE(layer->isRunning());
}
