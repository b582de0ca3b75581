#pragma once

#include "digits/StrokeTraceScene.h"

// Play 3 of a digit: on a board the child drags a dot along the strokes and a plain skeleton draws the digit
// under the finger; a stroke let go too early is shown again by a guide skeleton. The last stroke speaks the
// digit, shows its picture with sparkles and records the play.
class DrawNumberScene : public StrokeTraceScene {
 public:
  static engine::Ptr<engine::Scene> createScene();

  DrawNumberScene();
  ~DrawNumberScene() override;

  void update(float) override {}

  void createGamePlay() override;
  void showDotStep() override;
  void doneGame();
  void actionDoneGame();

  // The matching's hooks.
  std::vector<engine::SkeletonNode*> scrubbedSkeletons() const override;
  void playMoveSound() override;
  void onPress() override;
  void beforeStrokeDone(int stroke) override;
  void onAllStrokesDone() override { doneGame(); }

  engine::Ptr<engine::Sprite> pictureSprite;
  engine::Ptr<engine::SkeletonNode> drawSkeleton, guideSkeleton;

 private:
  engine::Ptr<engine::SkeletonNode> makeSkeleton(const std::string& json, const std::string& atlas);
  void addFinaleParticle(const std::string& plist, engine::Vec2 position, bool mirrored);
};
