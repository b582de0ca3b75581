/*
 * Gives the title screen's panels their background, button handling and way out. A derived panel
 * calls setUpPanel before anything else, adds its content, and finishes with addCloseButton. A
 * release on a button goes either to the derived panel's onButton or, for the close button, into
 * the slide that ends in onClose.
 */
#include "home/HomePanel.h"

#include "actions/Actions.h"
#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "scene/Director.h"
#include "ui/ImageView.h"

using namespace engine;

Size HomePanel::setUpPanel(Color4B colour, float width, float height) {
  setColor4B(colour);
  setContentSize({width, height});
  swallowListener = TouchListener::create();
  swallowListener->setSwallowTouches(true);
  swallowListener->onBegan = [](Touch&) { return true; };
  swallowListener->onEnded = [](Touch&) {};
  btnListener = TouchListener::create();
  btnListener->setSwallowTouches(true);
  gameManager = GameManager::getInstance();
  audioManager = AudioManager::getInstance();

  auto background = ImageView::create("background/popup_bg.png");
  background->setAnchor({0, 0});
  background->setPosition(0, 0);
  addChild(background, 0);
  const Size size = background->contentSize();
  // Replaces the size passed in: from here on the panel is as large as its picture, and placing
  // and closing it are worked out from that.
  setContentSize(size);
  bgWidth = int(size.width);
  return size;
}

void HomePanel::addCloseButton(float x, int side) {
  btnClose = gameManager->createButton("close_bt.png", "", "", side, side, false);
  btnClose->setAnchor({0.5f, 0.5f});
  btnClose->setPosition(x, 80);
  listenAsButton(btnClose.get());
  // setUpPanel only prepares this listener; it starts to block touches here.
  Director::instance().events().addListener(swallowListener, this);
  addChild(btnClose, 0);
}

void HomePanel::listenAsButton(Node* button) {
  // Each button needs its own copy, because the callbacks carry the button they serve.
  auto listener = btnListener->clone();
  listener->onBegan = [this, button](Touch& t) { return onTouchBtnBegan(t, button); };
  listener->onEnded = [this, button](Touch& t) { onTouchBtnEnded(t, button); };
  Director::instance().events().addListener(listener, button);
}

bool HomePanel::onTouchBtnBegan(Touch& touch, Node* button) {
  const Vec2 local = button->convertToNodeSpace(touch.location);
  // Tested in the button's own space, so the panel's position and scale are already allowed for.
  // Returning false leaves the touch to other listeners.
  if (!Rect{{0, 0}, button->contentSize()}.contains(local)) return false;
  gameManager->buttonDownHandle(button, true);
  return true;
}

void HomePanel::onTouchBtnEnded(Touch&, Node* button) {
  gameManager->buttonUpHandle(button);
  audioManager->playClickEffect();
  if (button != btnClose.get()) {
    onButton(button);
    return;
  }
  const float W = gameManager->getActualWidthValue(), H = gameManager->getActualHeightValue();
  // The target is where the panel's bottom-left corner goes; the panel may be anchored elsewhere.
  const Vec2 corner{W, (H - contentSize().height) / 2};
  // For a screen 1000 high and a panel 800 by 600 anchored at its centre, the corner goes to (W,
  // 200), so the node moves to (W + 400, 500). onClose waits for the slide to finish.
  run(sequence(moveTo(0.5f, corner + anchorInPoints()), call([this] { onClose(); })));
}

void HomePanel::onClose() {
  // Leaving the parent may drop the last owner while this method still runs; keep holds the panel
  // until the event has gone out.
  Ptr<HomePanel> keep(this);
  removeFromParent(true);
  Director::instance().events().dispatchCustom(OK_EVENT);
}
