/*
 * Holds what the scenes share: settings kept in the key-value store, layout metrics worked out
 * from the screen, sprite buttons, and calls into advertising and analytics. Settings are read
 * from the store at each use, whereas the metrics are plain members that hold their defaults until
 * applyScreenMetrics() runs. Buttons are sprites with tagged picture children; the factory methods
 * build them, and the press and enable handlers find the children again by tag and switch their
 * visibility.
 */
#include "app/GameManager.h"

#include <algorithm>

#include "BuildSettings.h"
#include "actions/Actions.h"
#include "app/Device.h"
#include "common/GameConstants.h"
#include "common/Lib.h"
#include "common/Stretch.h"
#include "scene/Director.h"
#include "services/FirebaseAdMobManager.h"
#include "services/FirebaseAnalyticsManager.h"
#include "storage/KeyValueStore.h"
#include "ui/ImageView.h"

using engine::KeyValueStore;
using engine::Node;
using engine::Ptr;
using engine::Size;
using engine::Sprite;

namespace {

// The factory methods and the handlers must agree on these child tags, as a button keeps no other
// record of its parts.
constexpr int kNormalTag = 0, kPressedTag = 1, kDisabledTag = 2, kLabelTag = 3;
// An action tag, not a child tag, so sharing the value 1 with kPressedTag causes no clash.
constexpr int kPressScaleActionTag = 1;
constexpr double kTallScreenRatio = 1.7786666666666666;  // 1334 / 750, the design screen

KeyValueStore& store() { return KeyValueStore::instance(); }

// Does nothing when the button has no child with this tag, so callers need not know which pictures
// it was built with.
void setShown(Node* button, int tag, bool shown) {
  if (Node* child = button->childByTag(tag)) child->setVisible(shown);
}

}  // namespace

GameManager* GameManager::getInstance() {
  static GameManager* instance = new GameManager();
  return instance;
}

std::string GameManager::defaultPlayPubKey() { return std::string("pub:") + settings::kPublisherAndroid; }

std::string GameManager::defaultAppstorePubKey() { return settings::kPublisherIos; }

GameManager::GameManager() {
  appIdOtherStore = settings::kStoreIdIos;
  packageName = settings::kStoreIdAndroid;
  // The first launch, before the loading scene has chosen a language.
  if (getLanguage().empty()) {
    // An empty language marks the first launch. Until setLanguage() stores one, each new start of
    // the process writes these defaults again.
    store().setBool(keySoundOn, true);
    store().setString(keyPlayPubKey, defaultPlayPubKey());
    store().setString(keyAppstorePubKey, defaultAppstorePubKey());
    store().setBool(keyIsValid, false);
    store().flush();
  }
}

void GameManager::setLanguage(const std::string& language) {
  store().setString(keyLanguage, language);
  store().flush();
}

std::string GameManager::getLanguage() const { return store().getString(keyLanguage, ""); }

void GameManager::setSoundOn(bool on) {
  store().setBool(keySoundOn, on);
  store().flush();
}

bool GameManager::getSoundOn() const { return store().getBool(keySoundOn, false); }

void GameManager::applyScreenMetrics() {
  const engine::Size visible = engine::Director::instance().visibleSize();
  const float w = visible.width, h = visible.height;
  const int density = engine::Device::instance().dpi();

  // The factor is 1 at 320 dpi, and the steps below only ever raise it. A 160 dpi screen 750 wide
  // gives 0.5, then 0.7, then 0.9; a 320 dpi screen 1600 wide goes from 1 to 1.6.
  float g = float(density) / 320.0f;
  g = float(std::max(double(g), 0.7));
  if (w < 1000) g = float(std::max(double(g), 0.9));
  if (w > 1500) g = float(std::max(double(g), 1.6));

  // At 480 dpi and a width of 1080, g is 1.5: banner height 150, gap 15, button height 180.
  setAdsBanerHValue(int(g * 100));
  setScaleValue(g);
  setGapValue(int(g * 10));
  setBtnHValue(int(g * 120));
  setActualWidthValue(w);
  setActualHeightValue(h);

  Lib::ads_height = g * 100;
  Lib::window_object = visible;
  Lib::scale_of_sprite = h / 1334.0f;
  // On screens taller than the design the height cancels out and the scale becomes w / 750. For
  // 1080 x 2340 that is 1.44, where h / 1334 would give about 1.75 and make sprites too wide for
  // the screen.
  if (h / w > kTallScreenRatio) Lib::scale_of_sprite = (h / 1334.0f) / ((h * 750.0f / 1334.0f) / w);
}

Ptr<Node> GameManager::makeImage(const std::string& frame, int width, int height, bool scale9) const {
  auto image = engine::ImageView::create(frame, engine::TextureResType::Plist);
  image->setAnchor({0, 0});
  // Scale-9 stretches the middle of the picture and keeps its corners; otherwise the whole picture
  // is stretched to the size.
  if (scale9) {
    image->setScale9Enabled(true);
    image->setContentSize({float(width), float(height)});
  } else {
    stretchTo(image.get(), {float(width), float(height)});
  }
  return image;
}

// The label picture scaled by the layout factor and centred on a button of that size.
Ptr<Node> GameManager::makeLabel(const std::string& frame, float width, float height) const {
  auto label = engine::ImageView::create(frame, engine::TextureResType::Plist);
  label->setScale(getScaleValue());
  label->setAnchor({0, 0});
  Size size = label->contentSize();
  // The content size leaves out the node's own scale, so it is multiplied in here. A label 100
  // wide at scale 1.5 on a button 300 wide starts at (300 - 150) / 2 = 75.
  label->setPosition((width - size.width * label->scaleX()) / 2, (height - size.height * label->scaleY()) / 2);
  return label;
}

Ptr<Sprite> GameManager::createButton(const std::string& normal, const std::string& pressed, const std::string& label,
                                      int width, int height, bool scale9) {
  // The empty name means that no disabled picture is made, so buttonDisableHandle() leaves such a
  // button as it is.
  return createButton(normal, pressed, "", label, width, height, scale9);
}

Ptr<Sprite> GameManager::createButton(const std::string& normal, const std::string& pressed,
                                      const std::string& disabled, const std::string& label, int width, int height,
                                      bool scale9) {
  auto button = Sprite::create();
  button->setContentSize({float(width), float(height)});
  button->addChild(makeImage(normal, width, height, scale9), 0, kNormalTag);
  // Without a pressed picture the child is left out, and the press handlers then show a press by
  // scaling the button.
  if (!pressed.empty()) {
    auto image = makeImage(pressed, width, height, scale9);
    image->setVisible(false);
    button->addChild(image, 1, kPressedTag);
  }
  if (!disabled.empty()) {
    auto image = makeImage(disabled, width, height, scale9);
    image->setVisible(false);
    button->addChild(image, 1, kDisabledTag);
  }
  if (!label.empty()) button->addChild(makeLabel(label, float(width), float(height)), 2, kLabelTag);
  return button;
}

Ptr<Sprite> GameManager::createButton(const std::string& normal, const std::string& pressed, const std::string& label,
                                      int height) {
  auto image = engine::ImageView::create(normal, engine::TextureResType::Plist);
  Size size = image->contentSize();
  // The width follows the picture's proportions: a 200 x 100 picture at height 150 gives scale 1.5
  // and width 300. A picture of zero height keeps scale 1, which avoids a division by zero.
  float scale = size.height > 0 ? float(height) / size.height : 1.0f;
  int width = int(size.width * scale);

  auto button = Sprite::create();
  button->setContentSize({float(width), float(height)});
  image->setScale(scale);
  image->setAnchor({0, 0});
  image->setPosition(0, 0);
  button->addChild(image, 0, kNormalTag);

  auto down = engine::ImageView::create(pressed, engine::TextureResType::Plist);
  down->setScale(scale);
  down->setAnchor({0, 0});
  down->setPosition(0, 0);
  down->setVisible(false);
  button->addChild(down, 1, kPressedTag);

  button->addChild(makeLabel(label, float(width), float(height)), 2, kLabelTag);
  return button;
}

void GameManager::setLabelBtn(Node* button, const std::string& label) {
  // The old label goes first; otherwise two children would carry the same tag and both would be
  // drawn.
  button->removeChildByTag(kLabelTag);
  Size size = button->contentSize();
  if (Node* normal = button->childByTag(kNormalTag)) {
    Size picture = normal->contentSize();
    // Uses the size of the normal picture as drawn, because that picture may be scaled while its
    // content size is not. The button's own size serves when there is no such child.
    size = {picture.width * normal->scaleX(), picture.height * normal->scaleY()};
  }
  button->addChild(makeLabel(label, size.width, size.height), 2, kLabelTag);
}

void GameManager::buttonDownHandle(Node* button, bool moveStyle) {
  using namespace engine;
  if (moveStyle) {
    // Both moves are relative, so a second press during the first would start from a half-pushed
    // depth and leave the button displaced. Stopping the actions and resetting the depth gives
    // every press the same start.
    button->stopAllActions();
    button->setPositionZ(scaleValue);
    const Vec3 push{0, 0, -15 * scaleValue};
    button->run(sequence(moveBy(0.2f, push), moveBy(0.2f, -push)));
    return;
  }
  if (button->childByTag(kPressedTag)) {
    setShown(button, kNormalTag, false);
    setShown(button, kPressedTag, true);
    return;
  }
  auto grow = scaleTo(0.5f, 1.05f);
  // Lets buttonUpHandle() stop this growth alone; left running, it would compete with the
  // shrinking action over the scale.
  grow->setTag(kPressScaleActionTag);
  button->run(grow);
}

void GameManager::buttonUpHandle(Node* button) {
  setShown(button, kNormalTag, true);
  if (button->childByTag(kPressedTag)) {
    setShown(button, kPressedTag, false);
    return;
  }
  button->stopActionByTag(kPressScaleActionTag);
  button->run(engine::scaleTo(0.5f, 1.0f));
}

// This and buttonDisableHandle() only swap pictures. No enabled flag is stored, so the caller has
// to decide whether touches count.
void GameManager::buttonEnableHandle(Node* button) {
  setShown(button, kPressedTag, false);
  setShown(button, kDisabledTag, false);
  setShown(button, kNormalTag, true);
}

void GameManager::buttonDisableHandle(Node* button) {
  // Returning early keeps the normal picture visible when there is nothing to show in its place.
  if (!button->childByTag(kDisabledTag)) return;
  setShown(button, kDisabledTag, true);
  setShown(button, kNormalTag, false);
}

void GameManager::showInterstial() { engine::Director::instance().events().dispatchCustom(ADMOB_INTERSTIAL_EVENT); }

void GameManager::initFirebase() {
  // Until this is set, update() passes nothing on. Every scene that calls initAdsScene() comes
  // through here again.
  adMobManager = FirebaseAdMobManager::getInstance();
  adMobManager->init(false);
  FirebaseAnalyticsManager::getInstance()->init();
}

// Another platform's set-up hook, run once per process; nothing to do here.
void GameManager::setUpIOS() {}

void GameManager::update(float dt) {
  if (adMobManager) adMobManager->update(dt);
}

void GameManager::hideBanners() { FirebaseAdMobManager::getInstance()->showBanner(false, 0); }

void GameManager::showBanner() {
  // Showing depends on the validity check, while hideBanners() works regardless of it.
  if (getIsValidate()) FirebaseAdMobManager::getInstance()->showBanner(true, 0);
}

bool GameManager::getIsShowBanner() { return FirebaseAdMobManager::getInstance()->getIsShowBanner(); }

void GameManager::setCurrentScreen(const std::string& screenName, const std::string& screenClass) {
  FirebaseAnalyticsManager::getInstance()->setCurrentScreen(screenName, screenClass);
}

void GameManager::setLogEvent(const std::string& eventName, const std::string& parameterName,
                              const std::string& parameterValue) {
  FirebaseAnalyticsManager::getInstance()->setLogEvent(eventName, parameterName, parameterValue);
}
