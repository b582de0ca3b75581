#pragma once

#include "render/LayerColor.h"
#include "render/Sprite.h"

class AudioManager;
class GameManager;

// A panel of the title screen on the pop-up background: while it is up it swallows every touch that reaches it;
// its close button slides it out to the right, removes it and sends OK_EVENT.
class HomePanel : public engine::LayerColor {
 public:
  static constexpr const char* OK_EVENT = "okSetting";

  virtual bool onTouchBtnBegan(engine::Touch& touch, engine::Node* button);
  virtual void onTouchBtnEnded(engine::Touch& touch, engine::Node* button);
  void onClose();

  engine::Sprite* closeButton() const { return btnClose.get(); }

 protected:
  // Takes the colour and size, makes the touch listeners and puts the background at the origin; the panel then
  // has the background's size, which it returns.
  engine::Size setUpPanel(engine::Color4B colour, float width, float height);
  // The close button, `side` points square, centred at (x, 80); added last, after the swallowing listener.
  void addCloseButton(float x, int side);
  // A button of the panel: pressed when a touch begins on it, handled by onTouchBtnEnded.
  void listenAsButton(engine::Node* button);
  // A button other than the close button was released on.
  virtual void onButton(engine::Node*) {}

  GameManager* gameManager = nullptr;
  AudioManager* audioManager = nullptr;
  int bgWidth = 0;
  engine::Ptr<engine::Sprite> btnClose;
  engine::Ptr<engine::TouchListener> btnListener, swallowListener;
};
