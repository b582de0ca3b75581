#pragma once

#include <array>
#include <memory>

#include "digits/DigitTheme.h"
#include "digits/NumberPlayScene.h"
#include "scene/Events.h"
#include "skeletonnode/SkeletonNode.h"

// Play 1 of a digit: the child taps the start marker of each stroke in turn and the theme's skeleton draws that
// stroke by itself, with the theme's sound looping; eggs or bananas pop up along the way in those themes. After
// the last stroke the theme's finale plays, the play is recorded and play 2 unlocks. Three seconds without a tap
// make the next start marker pulse.
class AutoActionNumberScene : public NumberPlayScene {
 public:
  static engine::Ptr<engine::Scene> createScene();

  AutoActionNumberScene();
  ~AutoActionNumberScene() override;

  void update(float dt) override;

  void createGamePlay() override;
  void createDotStep() override;
  void onStartMarkerCreated(int stroke) override;
  void touchForActionStep1() { touchForActionStep(0); }
  void touchForActionStep2() { touchForActionStep(1); }
  void touchForActionStep3() { touchForActionStep(2); }
  void setGuideForNumber();
  void setDoneGame();
  void actionDoneGame();

  DigitTheme* theme() const { return themeObjects.get(); }

  engine::Ptr<engine::SkeletonNode> mainSkeleton, extraSkeleton, baselineSkeleton;
  bool hasExtraSkeleton = false;
  std::array<engine::Ptr<engine::Node>, 3> firstDots, lastDots;
  std::array<bool, 3> strokeStarted{};
  int strokesStarted = 0;
  bool isReady = false;
  bool isFinished = false;
  bool idleTimerOn = false;
  float idleElapsed = 0;
  float idleHintDelay = 3.0f;
  int moveSoundId = -1;

 private:
  void touchForActionStep(int stroke);
  bool onMarkerBegan(int stroke, engine::Touch& touch);
  void onMarkerEnded(int stroke, engine::Touch& touch);
  void strokeDrawn(int stroke);
  bool insideMarker(int stroke, const engine::Touch& touch) const;
  void stopIdleTimer();
  // The skeletons of the drawing, in the order their animations are set: baseline, extra, main.
  std::vector<engine::SkeletonNode*> drawing() const;
  engine::Ptr<engine::SkeletonNode> makeSkeleton(const std::string& json, const std::string& atlas);
  // The node whose actions time the drawing: the main skeleton, or the delay node when it could not be read.
  engine::Node* timer() const;

  std::unique_ptr<DigitTheme> themeObjects;
  std::array<engine::Ptr<engine::TouchListener>, 3> markerListeners;
};
