#pragma once

#include "app/AdsScene.h"
#include "core/Ref.h"
#include "render/Sprite.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/Widget.h"

// The door to the digit plays: ten digit buttons and a home button. A digit is spoken, two different themes are
// drawn for its first two plays, and a second later the animated drawing of that digit opens.
class MenuChooseNumberScene : public AdsScene {
 public:
  static engine::Ptr<engine::Scene> createScene();

  MenuChooseNumberScene();
  ~MenuChooseNumberScene() override;
  bool init();

  void playGame(engine::Widget* sender, engine::TouchEventType event);
  void goToHome();
  void soundBg() {}

  // A horizontal list of theme buttons that the screen never shows; kept for a chooser of themes.
  void createStageButton();
  void setPositionForButtonStage();
  void selectedItemEventToothpaste(engine::Widget* sender, engine::TouchEventType event);

  engine::Button* digitButton(int digit) const { return digitButtons[digit].get(); }
  engine::Button* home() const { return homeButton.get(); }
  bool areButtonsEnabled() const { return buttonsEnabled; }

 private:
  bool buttonsEnabled = true;
  engine::Ptr<engine::Sprite> delayNode, background;
  engine::Ptr<engine::Button> homeButton;
  engine::Ptr<engine::Button> digitButtons[10];
  std::vector<engine::Ptr<engine::Button>> stageButtons;
  const int buttonZ = 500;
};
