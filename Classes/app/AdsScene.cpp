/*
 * Gives activity scenes their link to the game manager and to the advertising events. A subclass
 * calls initAdsScene() once, after which each frame's update() is passed on to the game manager.
 * Listeners live from onEnter() to onExit(), and their events reach virtual hooks that a subclass
 * can override.
 */
#include "app/AdsScene.h"

#include "actions/Actions.h"
#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "common/GameConstants.h"
#include "common/Lib.h"
#include "render/TextureCache.h"
#include "scene/Director.h"

using engine::CustomEvent;
using engine::CustomListener;
using engine::Director;

namespace {

constexpr float kRewardDelay = 0.2f;
constexpr int kEventPriority = 1;

}  // namespace

void AdsScene::initAdsScene() {
  gameManager = GameManager::getInstance();
  sceneManager = SceneManager::getInstance();
  gameManager->initFirebase();
  gameManager->setUpIOS();
  // Without this the node gets no update() calls, and the game manager would not be stepped.
  scheduleUpdate();
}

bool AdsScene::getIsShowBanner() { return GameManager::getInstance()->getIsShowBanner(); }

void AdsScene::update(float dt) {
  // The pointer stays null until initAdsScene() has run.
  if (gameManager) gameManager->update(dt);
}

void AdsScene::onEnter() {
  Node::onEnter();
  auto& events = Director::instance().events();
  auto listen = [&](const char* name, void (AdsScene::*hook)(CustomEvent&)) {
    // The callback holds a raw this, so the listener must be removed before the scene is
    // destroyed; onExit() does that. Calling through the member pointer still picks a subclass's
    // override.
    auto listener = CustomListener::create(name, [this, hook](CustomEvent& event) { (this->*hook)(event); });
    events.addListener(listener, kEventPriority);
    return listener;
  };
  interstitialListener = listen(ADMOB_INTERSTIAL_EVENT, &AdsScene::onAdmobInterstitialEvent);
  rewardedVideoListener = listen(ADMOB_REWARDED_VIDEO_EVENT, &AdsScene::onAdmobRewardedVideoEvent);
  turnOffSoundListener = listen(ADMOB_TURN_OFF_SOUND, &AdsScene::onTurnOffSoundEvent);
}

void AdsScene::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  Lib::clearCacheFirst();
}

void AdsScene::onExit() {
  Node::onExit();
  auto& events = Director::instance().events();
  for (auto* listener : {&interstitialListener, &rewardedVideoListener, &turnOffSoundListener}) {
    // Clearing each pointer after removal lets onEnter() register afresh if the scene is staged
    // again.
    if (*listener) events.removeListener(listener->get());
    *listener = nullptr;
  }
  // What earlier scenes left, when no activity scene comes next.
  engine::TextureCache::instance().removeUnused();
}

void AdsScene::onAdmobInterstitialEvent(CustomEvent&) {
  using namespace engine;
  run(sequence(delay(kRewardDelay), call([this] { onAdsRewarded(); })));
  // Runs at once, while the call above still waits out its delay.
  turnOnSound();
}

void AdsScene::onAdmobRewardedVideoEvent(CustomEvent&) {
  using namespace engine;
  run(sequence(delay(kRewardDelay), call([this] { moneyIncrease(); })));
  turnOnSound();
}

void AdsScene::onTurnOffSoundEvent(CustomEvent&) { AudioManager::getInstance()->stopBackgroundEffect(); }
