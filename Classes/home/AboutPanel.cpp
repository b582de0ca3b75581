#include "home/AboutPanel.h"

#include "BuildSettings.h"
#include "actions/Actions.h"
#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "core/Log.h"
#include "net/UrlOpener.h"
#include "scene/Director.h"
#include "services/LabelColors.h"
#include "storage/KeyValueStore.h"
#include "ui/ImageView.h"

using namespace engine;

namespace {

constexpr const char* kFont = "fonts/font_latin.fnt";

}  // namespace

Ptr<AboutPanel> AboutPanel::create(Color4B colour, float width, float height) {
  auto panel = make<AboutPanel>();
  return panel->initWithColor(colour, width, height) ? panel : nullptr;
}

bool AboutPanel::initWithColor(Color4B colour, float width, float height) {
  setColor4B(colour);
  setContentSize({width, height});
  createListener();
  gameManager = GameManager::getInstance();
  audioManager = AudioManager::getInstance();
  const int btnH = gameManager->getBtnHValue();

  auto background = ImageView::create("background/popup_bg.png");
  background->setAnchor({0, 0});
  background->setPosition(0, 0);
  addChild(background, 0);
  const Size bs = background->contentSize();
  setContentSize(bs);
  bgWidth = int(bs.width);
  const int cx = bgWidth / 2;
  topY = int(bs.height) - 120;
  const int w7 = int(bgWidth * 0.7), w9 = int(bgWidth * 0.9);
  const float linkX = 0.4f * float(bgWidth);

  auto title = ImageView::create("info_title.png", TextureResType::Plist);
  title->setScale(1);
  title->setPosition(float(cx), float(topY + 40));
  addChild(title, 0);

  const float x = float(cx);
  addLabel("Company", kHeadingColour, w7, x, float(topY - 100), false);
  labelCompany = addLabel(settings::kAboutCompany, kValueColour, w7, x, float(topY - 160), true);
  addLabel("Website", kHeadingColour, w7, x, float(topY - 260), false);
  labelWebsite = addLabel(settings::kAboutWebsite, kValueColour, w9, x, float(topY - 320), true);
  addLabel("Fanpage", kHeadingColour, w7, x, float(topY - 420), false);
  labelFanpage = addLabel(settings::kAboutFanpage, kValueColour, w9, x, float(topY - 480), true);
  addLabel("Install iPhone, iPad", kHeadingColour, w7, x, float(topY - 580), false);
  labelIos = addLabel(settings::kAboutIosLink, kValueColour, w9, linkX, float(topY - 660), true);
  btnShareIos = addShareButton(*labelIos);
  log::printf("Show android:%d", KeyValueStore::instance().getBool("GMIsValid") ? 1 : 0);
  addLabel("Install Android", kHeadingColour, w7, x, float(topY - 740), false);
  labelAndroid = addLabel(settings::kAboutAndroidLink, kValueColour, w9, linkX, float(topY - 820), true);
  btnShareAndroid = addShareButton(*labelAndroid);

  btnClose = gameManager->createButton("close_bt.png", "", "", btnH, btnH, false);
  btnClose->setAnchor({0.5f, 0.5f});
  btnClose->setPosition(float(cx), 80);
  listenAsButton(btnClose.get());
  Director::instance().events().addListener(swallowListener, this);
  addChild(btnClose, 0);
  return true;
}

Ptr<Label> AboutPanel::addLabel(const std::string& text, Color3B colour, int maxWidth, float x, float y,
                                bool tappable) {
  auto label = Label::createWithBitmapFont(kFont, text, Label::Align::Center, float(maxWidth), {0, 0});
  label->setAnchor({0.5f, 0.5f});
  label->setPosition(x, y);
  LabelColors::setColor(label.get(), colour);
  addChild(label, 0);
  allLabels.push_back(label);
  if (tappable) {
    auto listener = labelListener->clone();
    Label* raw = label.get();
    listener->onBegan = [this, raw](Touch& t) { return onTouchLabelBegan(t, raw); };
    listener->onEnded = [this, raw](Touch& t) { onTouchLabelEnded(t, raw); };
    Director::instance().events().addListener(listener, raw);
  }
  return label;
}

Ptr<Sprite> AboutPanel::addShareButton(const Label& link) {
  const int btnH = gameManager->getBtnHValue();
  auto button = gameManager->createButton("bt_share.png", "", "", btnH, btnH, false);
  button->setAnchor({0, 0.5f});
  button->setScale(0.8f);
  button->setPosition(0.4f * float(bgWidth) + link.contentSize().width * 0.5f + 10, link.position().y);
  listenAsButton(button.get());
  addChild(button, 0);
  return button;
}

void AboutPanel::listenAsButton(Node* button) {
  auto listener = btnListener->clone();
  listener->onBegan = [this, button](Touch& t) { return onTouchBtnBegan(t, button); };
  listener->onEnded = [this, button](Touch& t) { onTouchBtnEnded(t, button); };
  Director::instance().events().addListener(listener, button);
}

void AboutPanel::createListener() {
  swallowListener = TouchListener::create();
  swallowListener->setSwallowTouches(true);
  swallowListener->onBegan = [](Touch&) { return true; };
  swallowListener->onEnded = [](Touch&) {};
  btnListener = TouchListener::create();
  btnListener->setSwallowTouches(true);
  labelListener = TouchListener::create();
  labelListener->setSwallowTouches(true);
}

bool AboutPanel::onTouchBtnBegan(Touch& touch, Node* button) {
  const Vec2 local = button->convertToNodeSpace(touch.location);
  if (!Rect{{0, 0}, button->contentSize()}.contains(local)) return false;
  gameManager->buttonDownHandle(button, true);
  return true;
}

void AboutPanel::onTouchBtnEnded(Touch&, Node* button) {
  gameManager->buttonUpHandle(button);
  audioManager->playClickEffect();
  if (button == btnClose.get()) {
    const float W = gameManager->getActualWidthValue(), H = gameManager->getActualHeightValue();
    // The target is where the panel's bottom-left corner goes; the panel may be anchored elsewhere.
    const Vec2 corner{W, (H - contentSize().height) / 2};
    run(sequence(moveTo(0.5f, corner + anchorInPoints()), call([this] { onClose(); })));
  } else {
    gameManager->shareSocial();
  }
}

bool AboutPanel::onTouchLabelBegan(Touch& touch, Node* label) {
  const Vec2 local = label->convertToNodeSpace(touch.location);
  return Rect{{0, 0}, label->contentSize()}.contains(local);
}

void AboutPanel::onTouchLabelEnded(Touch&, Node* label) {
  audioManager->playClickEffect();
  if (label == labelCompany.get() || label == labelWebsite.get()) {
    UrlOpener::openUrl(settings::kAboutWebsiteUrl);
  } else if (label == labelFanpage.get()) {
    onFacebookHandle();
  } else if (label == labelAndroid.get()) {
    onAndroidHandle();
  }
}

void AboutPanel::onAndroidHandle() { gameManager->openAppOnStore(settings::kStoreIdAndroid, settings::kStoreIdIos); }

void AboutPanel::onFacebookHandle() { UrlOpener::openUrl(settings::kAboutFanpageUrl); }

void AboutPanel::onClose() {
  Ptr<AboutPanel> keep(this);
  removeFromParent(true);
  Director::instance().events().dispatchCustom(OK_EVENT);
}
