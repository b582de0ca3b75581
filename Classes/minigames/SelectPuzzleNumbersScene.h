#pragma once

#include <vector>

#include "app/AdsScene.h"
#include "core/Ref.h"
#include "scene/Events.h"
#include "scene/Scene.h"
#include "skeletonnode/SkeletonNode.h"
#include "ui/Button.h"

class AudioManager;

// The number puzzle's picker, scene type 5: ten clouds with the digits 0 to 9 standing on them. The first digit
// tapped becomes the puzzle's digit and the puzzle comes back; the back button returns to it unchanged.
class SelectPuzzleNumbersScene : public AdsScene {
 public:
  static engine::Ptr<engine::Scene> createScene();

  SelectPuzzleNumbersScene();
  ~SelectPuzzleNumbersScene() override;

  virtual bool init();
  virtual bool onTouchBegan(engine::Touch& touch, engine::SkeletonNode* character);
  virtual void onTouchEnded(engine::Touch& touch, engine::SkeletonNode* character);
  void onAdmobInterstitialEvent(engine::CustomEvent& event) override;
  void onHomeHandle();

  const std::vector<engine::Ptr<engine::SkeletonNode>>& characters() const { return digitCharacters; }
  engine::Button* back() const { return backButton.get(); }
  bool isChosen() const { return chosen; }

 private:
  void addBackground();
  void addBackButton();
  bool addClouds();

  GameManager* game = nullptr;
  AudioManager* audio = nullptr;
  engine::Ptr<engine::Button> backButton;
  engine::Ptr<engine::TouchListener> cloudListener;
  std::vector<engine::Ptr<engine::SkeletonNode>> digitCharacters;
  bool chosen = false;
};
