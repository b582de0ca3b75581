#pragma once

#include "core/Ref.h"
#include "scene/Events.h"
#include "scene/Node.h"

class GameManager;
class SceneManager;

// The layer under every activity scene: steps the game manager each frame and, while on stage, turns the
// advertising events into calls of the hooks below. Leaving an activity: GameManager::showInterstial()
// dispatches "admobInterstialEvent" and onAdsRewarded() runs 0.2 s later, where the scene picks the next one.
// Once the scene before it has gone (its transition over), the textures that only it used are let go: else
// they stayed until the scene after next.
class AdsScene : public engine::Node {
 public:
  AdsScene() = default;

  // Called once from each subclass's set-up.
  void initAdsScene();
  bool getIsShowBanner();

  virtual void onAdmobInterstitialEvent(engine::CustomEvent& event);
  virtual void onAdmobRewardedVideoEvent(engine::CustomEvent& event);
  virtual void onAdsRewarded() {}
  virtual void moneyIncrease() {}
  virtual void onTurnOffSoundEvent(engine::CustomEvent& event);
  virtual void turnOnSound() {}

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void update(float dt) override;

 protected:
  GameManager* gameManager = nullptr;
  SceneManager* sceneManager = nullptr;
  int nextSceneFlag = 0;

 private:
  engine::Ptr<engine::CustomListener> interstitialListener, rewardedVideoListener, turnOffSoundListener;
};
