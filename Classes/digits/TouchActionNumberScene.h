#pragma once

#include <memory>

#include "digits/DigitTheme.h"
#include "digits/StrokeTraceScene.h"

// Play 2 of a digit: the child drags along the dotted strokes and the theme's skeleton draws the digit under the
// finger, with the theme's eggs or bananas following the drawing back and forth. A stroke let go too early is
// wiped, or wound back dot by dot in the grass and train themes. The last stroke plays the theme's finale,
// records the play and unlocks play 3.
class TouchActionNumberScene : public StrokeTraceScene {
 public:
  static engine::Ptr<engine::Scene> createScene();

  TouchActionNumberScene();
  ~TouchActionNumberScene() override;

  void update(float dt) override;

  void createGamePlay() override;
  void createDotStep() override;
  void settingForEgg() { themeObjects->settingForEgg(); }
  void settingForBanana() { themeObjects->settingForBanana(); }
  void setGuideForNumber();
  void setSoundsTouch();
  int getIndexEgg() { return themeObjects->getIndexEgg(); }
  int getIndexBanana() { return themeObjects->getIndexBanana(); }
  void showEggs() { themeObjects->showEggs(); }
  void showEggsStep() { themeObjects->showEggsStep(); }
  void hideEggs() { themeObjects->hideEggs(); }
  void showBananas() { themeObjects->showBananas(); }
  void showBananasStep() { themeObjects->showBananasStep(); }
  void hideBananas() { themeObjects->hideBananas(); }
  void showDotStep() override;
  void setAnimationReverse();
  void setDoneGame();
  void actionDoneGame() { themeObjects->actionDoneGame(); }
  void actionDoneFlower() { themeObjects->actionDoneFlower(); }
  void actionForMonkey() { themeObjects->actionForMonkey(); }

  // The matching's hooks.
  std::vector<engine::SkeletonNode*> scrubbedSkeletons() const override;
  void playMoveSound() override { setSoundsTouch(); }
  void onPress() override;
  void onDotFound(int stroke, int dot) override;
  void beforeStrokeDone(int stroke) override;
  void afterStrokeDone(int stroke) override;
  void onNextStroke(int stroke) override;
  void onPathLost(int stroke) override;
  void onAllStrokesDone() override { setDoneGame(); }

  DigitTheme* theme() const { return themeObjects.get(); }
  bool isRewinding() const { return rewinding; }

  engine::Ptr<engine::SkeletonNode> mainSkeleton, baselineSkeleton, extraSkeleton;
  bool hasExtraSkeleton = false;
  // The progress frame of the last move, where a rewind starts. Back to 0 at every press and every completed
  // stroke, so that a rewind never starts from a frame of an earlier drag.
  int lastFrame = 0;
  bool idleTimerOn = false;
  float idleElapsed = 0;
  float idleHintDelay = 3.0f;

 private:
  engine::Ptr<engine::SkeletonNode> makeSkeleton(const std::string& json, const std::string& atlas);
  void setTimeScale(float scale) const;
  void hideStrokeObjects();
  void rewindEnded(int stroke);
  bool usesObjects() const { return themeName == "egg" || themeName == "banana"; }

  std::unique_ptr<DigitTheme> themeObjects;
  bool rewinding = false;
};
