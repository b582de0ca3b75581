/*
 * Builds the title screen and runs its drop-down settings menu. init lays things out from back to
 * front, and the order matters: the touch pattern comes before any button, and the setting button
 * is placed before the entries that hide behind it. Releases meet in onTouchBtnEnded, which opens
 * the menu, or performs the entry's action and folds the menu again. The info and language entries
 * slide a panel in over the modal, and a popup event later lifts that modal. Custom events are
 * heard only while the scene is on stage.
 */
#include "home/HomeScene.h"

#include <algorithm>

#include "actions/Actions.h"
#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "audio/AudioPlayer.h"
#include "common/GameConstants.h"
#include "common/Lib.h"
#include "core/Log.h"
#include "home/AboutPanel.h"
#include "home/MoreGamePanel.h"
#include "home/SettingPanel.h"
#include "render/Animate.h"
#include "render/ParticleSystem.h"
#include "scene/Director.h"

using namespace engine;

namespace {

// These names are both the sprite frames and the keys that entry() looks up.
constexpr const char* kShare = "bt_share.png";
constexpr const char* kInfo = "bt_info.png";
constexpr const char* kVolume = "bt_volume.png";
constexpr const char* kMute = "bt_mute.png";
constexpr const char* kLanguage = "bt_language.png";
// Alpha zero leaves the panel's own fill unseen, so only its background picture shows.
constexpr Color4B kPanelColour{255, 255, 255, 0};

}  // namespace

Ptr<Scene> HomeScene::createScene() {
  auto scene = Scene::create();
  auto layer = make<HomeScene>();
  if (!layer->init()) return nullptr;
  scene->addChild(layer);
  return scene;
}

HomeScene::HomeScene() {
  // The title screen starts in silence, with no sound of the last activity kept in memory.
  AudioPlayer::instance().uncacheAll();
  AudioPlayer::instance().stopAll();
}

HomeScene::~HomeScene() = default;

bool HomeScene::init() {
  auto& director = Director::instance();
  auto* gm = GameManager::getInstance();
  const Size visible = director.visibleSize();
  const float W = visible.width, H = visible.height;
  const Rect safe = director.safeArea();
  const float sy = safe.origin.y, sh = safe.size.height;

  gm->applyScreenMetrics();
  initBaseScene();
  audioManager = AudioManager::getInstance();
  audioManager->stopBackgroundEffect();
  gm->getPubId();
  const float g = gm->getScaleValue();
  const int gap = gm->getGapValue(), btnH = gm->getBtnHValue();
  const float s = Lib::scale_of_sprite;

  // The background covers the screen, cropped on one axis.
  auto background = ImageView::create("background/backgroundHome.jpg");
  const Size is = background->contentSize();
  // The larger ratio wins. On a 1000 by 2000 screen a 1000 by 1000 picture gives 1 and 2, so it is
  // drawn 2000 wide and its sides are cut off. An empty picture keeps its scale, which avoids
  // dividing by zero.
  if (is.width > 0 && is.height > 0) background->setScale(W / is.width > H / is.height ? W / is.width : H / is.height);
  background->setPosition(W / 2, H / 2);
  addChild(background, 0);

  // Must run before the first listenTo, which clones the listener made here.
  createListener();

  btnSetting = gm->createButton("bt_setting.png", "bt_setting.png", "", "", btnH, btnH, false);
  btnSetting->setAnchor({0.5f, 1});
  listenTo(btnSetting.get());
  // With W 1000, gap 20 and btnH 100 the centre is at x = 930, which leaves one gap to the right
  // edge; the top edge lies two gaps below the safe area's top.
  btnSetting->setPosition(W - float(gap) - float(btnH / 2), sy + sh - 2.f * float(gap));

  settingBg = ImageView::create("setting_bg.png", TextureResType::Plist);
  settingBg->setAnchor({0.5f, 1});
  const float stripWidth = settingBg->contentSize().width;
  // Makes the strip exactly as wide as the button: a picture 80 wide under a button of 100 gets
  // 1.25. showSetting reads this value back as the target for the height.
  settingBg->setScaleX(stripWidth > 0 ? float(btnH) / stripWidth : 1.f);
  settingBg->setPosition(btnSetting->position());
  // Folded to no height until showSetting unrolls it.
  settingBg->setScaleY(0);
  addChild(settingBg, 0);

  // Slightly smaller than the setting button, so that a parked entry is covered by it.
  const int entrySize = int(btnH * 0.9);
  btnShare = makeSettingButton(kShare, entrySize);
  btnInfo = makeSettingButton(kInfo, entrySize);
  btnVolume = makeSettingButton(kVolume, entrySize);
  btnMute = makeSettingButton(kMute, entrySize);
  btnLanguage = makeSettingButton(kLanguage, entrySize);
  // Added after the entries: drawn over them, and first to hear a touch.
  addChild(btnSetting, 0);

  auto panel = MoreGamePanel::create();
  const Size ps = panel->contentSize();
  // Screens taller than 1500 get the grid a fifth larger: a scale of 1.5 becomes 1.8.
  const float L = H > 1500 ? float(1.2 * double(g)) : g;
  panel->setScale(L);
  panel->setAnchor({0, 0});
  panel->setPosition(W / 2 - L * ps.width / 2, L * ps.height + float(gap));
  addChild(panel, 0);

  const Rect bannerRect{{0, 0}, {250, 111}};
  auto banner = Sprite::create("background/MG_frame1.png", bannerRect);
  banner->setAnchor({0.5f, 0});
  banner->setPosition(W / 2, L * ps.height + 2.f * float(gap));
  banner->setScale(1.2f * g);
  addChild(banner, 0);
  std::vector<Ptr<SpriteFrame>> frames;
  // The files are numbered from 1, and a frame that cannot be made is left out of the animation.
  for (int i = 1; i <= 2; ++i)
    if (auto frame = SpriteFrame::create(fmt::format("background/MG_frame{}.png", i), bannerRect))
      frames.push_back(frame);
  banner->run(repeatForever(animate(FrameAnimation::create(frames, 0.3f, 1))));

  btnPlay = Button::create("play_button.png");
  // The pulse below already drives this button's scale.
  btnPlay->setPressedActionEnabled(false);
  btnPlay->setScale(g);
  btnPlay->setAnchor({0.5f, 0.5f});
  // The button sits at 55% of the height unless that is too close to the grid. With L 1.5, a grid
  // 400 high and btnH 100 the floor is 900: a screen of 1500 gives 825 and is raised to 900, while
  // one of 2000 keeps 1100.
  const double raised = double(L) * ps.height + 3.0 * btnH;
  const float playY = 0.55 * H < raised ? float(raised) : 0.55f * H;
  btnPlay->setPosition(W / 2, playY);
  btnPlay->addTouchEventListener([this](Widget*, TouchEventType type) {
    // Acts as soon as the finger lands, without waiting for the release.
    if (type != TouchEventType::Began) return;
    audioManager->playClickEffect();
    SceneManager::getInstance()->runSceneWithType(SELECT_MODE_SCENE, 0);
  });
  addChild(btnPlay, 0);
  btnPlay->run(repeatForever(sequence(scaleTo(0.5f, 1.08f * s), scaleTo(0.5f, s))));

  // An invisible twin of the play button turns, carrying the sparkle round its centre.
  auto sparkle = Sprite::create("play_button.png");
  sparkle->setAnchor({0.5f, 0.5f});
  sparkle->setOpacity(0);
  // Without this the zero opacity would pass down and hide the particles as well.
  sparkle->setCascadeOpacity(false);
  sparkle->setScale(g);
  sparkle->setPosition(btnPlay->position());
  addChild(sparkle, 0);
  auto particles = ParticleSystem::create("particles/particle_camera.plist");
  particles->setTexture("particles/particle_camera.png");
  particles->setStartSpin(0);
  particles->setEndSpin(0);
  particles->setScale(0.7f);
  // In the twin's own coordinates this is the middle of its top edge, so turning the twin swings
  // the sparkle in a circle.
  particles->setPosition(sparkle->contentSize().width / 2, sparkle->contentSize().height);
  sparkle->addChild(particles);
  // Two half turns of one second each make a full round in two seconds.
  sparkle->run(repeatForever(sequence(rotateTo(1, 180), rotateTo(1, 360))));

  gm->setCurrentScreen("HomeScreen", "HomeScreen");
  gm->hideBanners();
  gm->getGameInfo();
  // Starts the per-frame update(), which hands the elapsed time on to GameManager.
  scheduleUpdate();
  return true;
}

// Entries start at the setting button's position with the same top-centre anchor, so btnSetting
// must be placed already.
Ptr<Sprite> HomeScene::makeSettingButton(const std::string& frame, int size) {
  auto button = GameManager::getInstance()->createButton(frame, frame, "", "", size, size, false);
  button->setAnchor({0.5f, 1});
  button->setPosition(btnSetting->position());
  listenTo(button.get());
  addChild(button, 0);
  return button;
}

void HomeScene::listenTo(Node* button) {
  auto listener = touchListener->clone();
  listener->onBegan = [this, button](Touch& touch) { return onTouchBtnBegan(touch, button); };
  listener->onEnded = [this, button](Touch& touch) { onTouchBtnEnded(touch, button); };
  Director::instance().events().addListener(listener, button);
}

Sprite* HomeScene::entry(const char* name) const {
  // Made a std::string so that == compares the text and not addresses; name must not be null. An
  // unknown name gives null.
  const std::string n = name;
  if (n == kShare) return btnShare.get();
  if (n == kInfo) return btnInfo.get();
  if (n == kVolume) return btnVolume.get();
  if (n == kMute) return btnMute.get();
  if (n == kLanguage) return btnLanguage.get();
  return nullptr;
}

void HomeScene::onEnter() {
  BaseScene::onEnter();
  addListener();
}

void HomeScene::onExit() {
  BaseScene::onExit();
  removeListener();
}

void HomeScene::update(float dt) { GameManager::getInstance()->update(dt); }

// The callbacks hold a bare this, so each subscription made here is paired with its removal in
// removeListener.
void HomeScene::addListener() {
  auto& events = Director::instance().events();
  popupOkListener = events.addCustomListener(OK_SETTING, [this](CustomEvent& e) { onPopupOkHandle(e); });
  moreGameClickListener = events.addCustomListener(MORE_GAME_CLICK, [this](CustomEvent& e) { moreGameEvent(e); });
}

void HomeScene::removeListener() {
  auto& events = Director::instance().events();
  for (auto* listener : {&popupOkListener, &moreGameClickListener}) {
    if (*listener) events.removeListener(listener->get());
    *listener = nullptr;
  }
}

// Lifts the sheet that the info or language entry laid under its panel.
void HomeScene::onPopupOkHandle(CustomEvent&) { removeModal(); }

void HomeScene::moreGameEvent(CustomEvent&) {
  Lib::playSoundClick();
  showParentGate();
}

void HomeScene::onResetLanguage(CustomEvent&) {
  log::printf("onResetLanguage");
  GameManager::getInstance()->getLanguage();
}

void HomeScene::createListener() {
  touchListener = TouchListener::create();
  touchListener->setSwallowTouches(true);
}

bool HomeScene::onTouchBtnBegan(Touch& touch, Node* button) {
  const Vec2 local = button->convertToNodeSpace(touch.location);
  const Size size = button->contentSize();
  if (!Rect{{0, 0}, size}.contains(local)) return false;
  GameManager::getInstance()->buttonDownHandle(button, true);
  return true;
}

// Each recognised button falls through to hideSetting, except when the setting button opens the
// menu: that path returns early, or the menu would fold at once.
void HomeScene::onTouchBtnEnded(Touch&, Node* button) {
  auto* gm = GameManager::getInstance();
  gm->buttonUpHandle(button);
  if (button == btnSetting.get()) {
    audioManager->playClickEffect();
    if (!isShowSetting) {
      showSetting();
      return;
    }
  } else if (button == btnShare.get()) {
    audioManager->playClickEffect();
    gm->shareSocial();
  } else if (button == btnInfo.get()) {
    // Laid before the panel is added: both use the same z-order, so the later one is drawn on top.
    addModal();
    audioManager->playClickEffect();
    log::printf("about.......");
    // The temporary Ptr lasts to the end of this statement, which keeps the panel alive until
    // enterPanel has added it to the scene.
    enterPanel(AboutPanel::create(kPanelColour, gm->getActualWidthValue(), gm->getActualHeightValue()).get());
  } else if (button == btnLanguage.get()) {
    addModal();
    audioManager->playClickEffect();
    enterPanel(SettingPanel::create(kPanelColour, gm->getActualWidthValue(), gm->getActualHeightValue()).get());
  } else if (button == btnVolume.get() || button == btnMute.get()) {
    // Switched before hideSetting runs, which then picks the button that matches the new state.
    gm->setSoundOn(!gm->getSoundOn());
    audioManager->playClickEffect();
  } else {
    return;
  }
  hideSetting();
}

void HomeScene::enterPanel(Node* panel) {
  if (!panel) return;
  auto* gm = GameManager::getInstance();
  const Size visible = Director::instance().visibleSize();
  const double W = visible.width, H = visible.height, btnH = gm->getBtnHValue();
  const Size ps = panel->contentSize();
  // The smallest of three limits becomes the scale. With W 1000, H 2000, btnH 100 and a panel 800
  // wide they are 1.5, 2.31 and 1.125, so 1.125 is used. A width of zero counts as 1 to keep the
  // division defined.
  const double pw = ps.width > 0 ? ps.width : 1;
  // Both limits are taken over the panel's width.
  const float k = float(std::min(1.5, std::min((H - 1.5 * btnH) / pw, (W - btnH) / pw)));
  // Scaled about its centre; the positions below are those of its unscaled bottom-left corner.
  panel->setAnchor({0.5f, 0.5f});
  // Read after setAnchor, since it depends on the anchor. On a 1000 by 2000 screen a panel of 800
  // by 1200 has its centre at (400, 600); it starts at x = -600, fully off the left side, and
  // stops at (500, 1000), the middle of the screen.
  const Vec2 centre = panel->anchorInPoints();
  panel->setScale(k);
  panel->setPosition(Vec2(float(-W), float((H - ps.height) / 2)) + centre);
  addChild(panel, 0);
  panel->run(easeBackOut(moveTo(0.5f, Vec2(float((W - ps.width) / 2), float((H - ps.height) / 2)) + centre)));
}

void HomeScene::moveEntry(Sprite* button, float y) {
  // A parking move may still be running and would pull against the new one.
  button->stopAllActions();
  button->run(easeElasticOut(moveTo(0.5f, {float(int(btnSetting->position().x)), y}), 0.6f));
}

void HomeScene::parkEntry(Sprite* button) {
  button->stopAllActions();
  button->run(moveTo(0.15f, btnSetting->position()));
}

void HomeScene::showSetting() {
  auto* gm = GameManager::getInstance();
  const float sx = settingBg->scaleX();
  settingBg->setScaleY(0);
  // The vertical scale grows to equal the horizontal one, which gives the strip its natural
  // proportions.
  settingBg->run(easeElasticOut(scaleTo(0.5f, sx, sx), 0.6f));
  isShowSetting = true;

  const Rect safe = Director::instance().safeArea();
  const int gap = gm->getGapValue(), btnH = gm->getBtnHValue();
  const int y0 = int(safe.origin.y + safe.size.height - 2.f * float(gap));
  // With gap 20 and btnH 100 a step is 105. From y0 = 1900 the top edges come to 1795 for
  // language, 1690 for sound, 1585 for share and 1480 for info.
  const int step = gap + int(double(btnH) * 0.85);
  moveEntry(btnLanguage.get(), float(y0 - step));
  // Volume and mute share one slot. Both go back behind the setting button first, then only the
  // one for the current state drops down.
  for (auto* sound : {btnVolume.get(), btnMute.get()}) {
    sound->stopAllActions();
    sound->setPosition(btnSetting->position());
  }
  moveEntry(gm->getSoundOn() ? btnVolume.get() : btnMute.get(), float(y0 - 2 * step));
  moveEntry(btnShare.get(), float(y0 - 3 * step));
  moveEntry(btnInfo.get(), float(y0 - 4 * step));
}

void HomeScene::hideSetting() {
  // An unfinished unrolling would otherwise go on and open the strip again after the next line
  // folds it.
  settingBg->stopAllActions();
  settingBg->setScaleY(0);
  isShowSetting = false;
  parkEntry(btnLanguage.get());
  // The two sound buttons jump back without a slide, because the tap that led here may have
  // changed which of them is current.
  for (auto* sound : {btnVolume.get(), btnMute.get()}) {
    sound->stopAllActions();
    sound->setPosition(btnSetting->position());
  }
  parkEntry(GameManager::getInstance()->getSoundOn() ? btnVolume.get() : btnMute.get());
  parkEntry(btnShare.get());
  parkEntry(btnInfo.get());
}
