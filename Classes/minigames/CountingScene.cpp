/*
 * Runs a counting stage on which animation events drive the sound. showUnit queues an appear and a
 * dance animation for the current count, and when the dance starts, onDancerStart picks a song,
 * drops in the counting balls and, for the last style, sets the stage walking. A change of number,
 * by button or by timer, plays the stored disappear animations and calls showUnit again after
 * kStepDelay, although count itself changes at once. After a plus or minus press stepPending holds
 * off further ones until showUnit has run. The methods that animate the dancers return early
 * unless both have loaded.
 */
#include "minigames/CountingScene.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "actions/Actions.h"
#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "audio/AudioPlayer.h"
#include "common/Lib.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Random.h"
#include "scene/Director.h"

using namespace engine;

namespace {

const char* const kDancerJson = "spine/numberDancing/number_dance.json";
const char* const kDancerAtlas = "spine/numberDancing/number_dance.atlas";
const char* const kBackgroundJson = "spine/numberDancing/bg_anim.json";
const char* const kBackgroundAtlas = "spine/numberDancing/bg_anim.atlas";
const char* const kRingEffect = "plistFile/ExplodingRing.plist";
constexpr float kDancerSkeletonScale = 0.7f;
constexpr float kBackgroundWidth = 825;
constexpr float kPulseScale = 1.07f;
constexpr float kPulseTime = 1;
// Lets a pulse be stopped on its own, without touching other actions of the button.
constexpr int kPulseTag = 77;
constexpr int kRingZ = 10;

}  // namespace

Ptr<Scene> CountingScene::createScene() {
  auto scene = Scene::create();
  auto layer = make<CountingScene>();
  if (layer->init()) scene->addChild(layer);
  return scene;
}

CountingScene::~CountingScene() {
  removeAllChildren();
  hintBalls.clear();
}

int64_t CountingScene::nowMs() { return int64_t(std::llround(Clock::instance().seconds() * 1000.0)); }

bool CountingScene::init() {
  direction = 1;
  initAdsScene();
  audio = AudioManager::getInstance();
  audio->prepareEffects({"tornado"}, "sounds");
  count = 0;
  visibleSize = Director::instance().visibleSize();
  addBackground();
  addStage();
  addDancers();
  listenToStage();
  showUnit();
  addButtons();
  scheduleUpdate();
  return true;
}

void CountingScene::update(float dt) { AdsScene::update(dt); }

void CountingScene::onAdsRewarded() { SceneManager::getInstance()->runSceneWithType(SELECT_MODE_SCENE, 0); }

void CountingScene::addBackground() {
  const float W = visibleSize.width;
  background = SkeletonNode::create(kBackgroundJson, kBackgroundAtlas, 1);
  if (!background) return;
  // On a screen 825 wide the scale is 1.05, which leaves a small margin past the sides.
  background->setScale(W / kBackgroundWidth * 1.05f);
  background->setPosition(W / 2, 0);
  background->setAnimation(1, "background", true);
  addChild(background);
}

void CountingScene::addStage() {
  const float W = visibleSize.width, H = visibleSize.height;
  stage = Sprite::create();
  // The sprite has no picture, so its size is set by hand: it is the touch area of onStageTouch
  // and the frame the digits are placed in. On a screen 825 wide it is 412.5 wide and
  // stageHalfWidth is cut to 206, the x of a lone digit.
  stage->setContentSize({W * 0.5f, H * 0.3f});
  stageHalfWidth = int(stage->contentSize().width * 0.5f);
  stage->setAnchor({0.5f, 0});
}

void CountingScene::addDancers() {
  const float W = visibleSize.width, H = visibleSize.height;
  // Grows with the screen up to a cap: a width of 825 gives 1.375, and from 1200 on it stays at 2.
  const float scale = std::min(W / 300 * 0.5f, 2.0f);
  unitsDancer = SkeletonNode::create(kDancerJson, kDancerAtlas, kDancerSkeletonScale);
  tensDancer = SkeletonNode::create(kDancerJson, kDancerAtlas, kDancerSkeletonScale);
  if (!unitsDancer || !tensDancer) return;
  for (auto* dancer : {unitsDancer.get(), tensDancer.get()}) dancer->setScale(scale);
  // Only the units dancer reports its starts to onDancerStart, so a two-digit number sets off one
  // song and one row of balls, not two.
  unitsDancer->setStartListener([this](TrackEntry& entry) { onDancerStart(entry); });
  unitsDancer->setEndListener([](TrackEntry&) {});
  unitsDancer->setCompleteListener([](TrackEntry&) {});
  tensDancer->setVisible(false);
  stage->addChild(tensDancer);
  stage->addChild(unitsDancer);
  stage->setPosition(W / 2, H / 6);
  addChild(stage);
}

void CountingScene::listenToStage() {
  stageListener = TouchListener::create();
  // onStageTouch claims every touch, even one beside the stage, so swallowing them would keep them
  // from other listeners.
  stageListener->setSwallowTouches(false);
  stageListener->onBegan = [this](Touch& touch) { return onStageTouch(touch); };
  Director::instance().events().addListener(stageListener, this);
}

void CountingScene::addButtons() {
  const float W = visibleSize.width;
  const int g = gameManager->getGapValue();
  int h = gameManager->getBtnHValue();
  if (W > 700) h = int(float(h) * 1.2f);
  buttonHeight = h;
  const float originX = Director::instance().visibleOrigin().x;
  // The minus button must exist before the pulse below, because restScale reads its width for
  // whichever button is pulsing.
  minusButton = makeButton("minus_button.png", {0, 0}, float(3 * g), h, &CountingScene::onMinusHandle);
  plusButton = makeButton("plus_button.png", {1, 0}, W - float(3 * g), h, &CountingScene::onPlusHandle);
  homeButton = makeButton("home_button.png", {1, 0}, originX + W / 2 - float(g), h, &CountingScene::onHomeHandle);
  autoButton = makeButton("auto_button.png", {0, 0}, originX + W / 2 + float(g), h, &CountingScene::onPlayHandle);
  pulse(plusButton.get());
}

Ptr<Button> CountingScene::makeButton(const std::string& frame, Vec2 anchor, float x, int height,
                                      void (CountingScene::*action)()) {
  auto button = Button::create(frame, "", "", TextureResType::Plist);
  const float width = button->contentSize().width;
  if (width > 0) button->setScale(float(height) / width);
  button->setAnchor(anchor);
  button->setPosition(x, float(height / 2));
  button->addClickEventListener([this, action](Widget*) { (this->*action)(); });
  addChild(button);
  return button;
}

// The plus button invites the child on; its pulse is measured from the minus button's resting scale. The auto
// walk leaves the pulses alone, so a button may be asked to pulse again while it pulses: it keeps one beat.
void CountingScene::pulse(Button* button) {
  button->stopActionByTag(kPulseTag);
  const float rest = restScale();
  auto beat = repeatForever(sequence(scaleTo(kPulseTime, kPulseScale * rest), scaleTo(kPulseTime, rest)));
  beat->setTag(kPulseTag);
  button->run(beat);
}

// Back to rest, not frozen half-way through a beat.
void CountingScene::stopPulse(Button* button) {
  button->stopActionByTag(kPulseTag);
  button->setScale(restScale());
}

float CountingScene::restScale() const {
  const float width = minusButton->contentSize().width;
  return width > 0 ? float(buttonHeight) / width : 1;
}

// Puts count on the stage and so ends a step. The stage is centred and unmirrored first, since a
// moon walk may have left it elsewhere; only its height is kept. For 14 the units dancer gets
// n4_appear and then a dance such as n4_classic, and showTen gives the tens dancer the digit 1 in
// the same style.
void CountingScene::showUnit() {
  if (!unitsDancer || !tensDancer) return;
  stepPending = false;
  stage->stopAllActions();
  stage->setPosition(visibleSize.width / 2, stage->position().y);
  stage->setScale(1);
  audio->playEffectNumber(fmt::format("{}", count), false);
  const int d = count % 10;
  appearAnim = fmt::format("n{}_appear", d);
  styleIndex = randomInt(0, int(danceStyles.size()) - 1);
  danceAnim = fmt::format("n{}_{}", d, danceStyles[size_t(styleIndex)]);
  disappearAnim = fmt::format("n{}_disappear", d);
  unitsDancer->setAnimation(0, appearAnim, true);
  unitsDancer->addAnimation(0, danceAnim, true, 0);
  unitsDancer->setPosition(float(stageHalfWidth), 0);
  if (count < 10) {
    tensDancer->setVisible(false);
  } else {
    showTen();
    unitsDancer->setPosition(float(stageHalfWidth) + unitsScale() * float(tensOffset), 0);
  }
}

void CountingScene::showTen() {
  const int e = count / 10;
  // Overwrites the names of the units digit, whose animations must therefore be queued before this
  // runs. The two disappear names stay apart because whirlAway needs both.
  appearAnim = fmt::format("n{}_appear", e);
  danceAnim = fmt::format("n{}_{}", e, danceStyles[size_t(styleIndex)]);
  tensDisappearAnim = fmt::format("n{}_disappear", e);
  tensDancer->setVisible(true);
  tensDancer->setAnimation(1, appearAnim, true);
  tensDancer->addAnimation(1, danceAnim, true, 0);
  tensDancer->setPosition(float(stageHalfWidth) - tensScale() * float(tensOffset), 0);
}

// A refused press is recorded too, so quick tapping keeps the filter shut: of presses at 0, 500
// and 1000 ms only the first passes, the third being just 500 ms after the second. A gap of
// exactly kDebounceMs is still refused.
bool CountingScene::allowClick() {
  previousPressTime = lastPressTime;
  lastPressTime = nowMs();
  return lastPressTime - previousPressTime > kDebounceMs;
}

void CountingScene::onPlusHandle() { step(+1); }

void CountingScene::onMinusHandle() { step(-1); }

void CountingScene::step(int delta) {
  // stepPending is tested first, so a press during a change never reaches allowClick and does not
  // push back the next accepted one.
  if (stepPending || !allowClick()) return;
  unschedule("onAutoPlay");
  hideHint();
  if ((delta > 0 && count == kMaxCount) || (delta < 0 && count == 0)) return;
  audio->playClickEffect();
  whirlAway();
  // The auto walk later goes on the way of this step: after a minus from 15 to 14 it first counts
  // down to 0.
  direction = float(delta);
  autoPlay = false;
  stepPending = true;
  count += delta;
  // Only steps that reach or leave an end touch the pulses: 19 to 20 rests plus, 20 to 19 wakes
  // it, 0 to 1 wakes minus and 1 to 0 rests it.
  if (delta > 0 && count == kMaxCount) stopPulse(plusButton.get());
  if (delta > 0 && count == 1) pulse(minusButton.get());
  if (delta < 0 && count == 0) stopPulse(minusButton.get());
  if (delta < 0 && count == kMaxCount - 1) pulse(plusButton.get());
  run(sequence(delay(kStepDelay), call([this] { showUnit(); })));
}

void CountingScene::whirlAway() {
  audio->playEffect("tornado", "sounds", false, 1.0f);
  if (!unitsDancer || !tensDancer) return;
  // This start also stops the song, because onDancerStart sees a name that is no dance.
  unitsDancer->setAnimation(0, disappearAnim, false);
  tensDancer->setAnimation(1, tensDisappearAnim, false);
}

void CountingScene::onPlayHandle() {
  audio->playClickEffect();
  if (autoPlay) return;
  hideHint();
  autoPlay = true;
  // The first step is taken by hand, as the schedule alone would leave the child waiting
  // kAutoInterval for it.
  onAutoPlay(0);
  schedule([this](float dt) { onAutoPlay(dt); }, kAutoInterval, kAutoRepeats, 0, "onAutoPlay");
}

void CountingScene::onAutoPlay(float) {
  whirlAway();
  run(sequence(delay(kStepDelay), call([this] { showUnit(); })));
  // The turn is decided before the count moves, so the count stays within 0 to 20: going up at 20,
  // the direction flips and the count becomes 19. The delayed showUnit then reads the new count.
  if (direction > 0 && count == kMaxCount) direction = -1;
  if (direction < 0 && count == 0) direction = 1;
  count += int(direction);
}

void CountingScene::onHomeHandle() {
  // The other sounds stop before the click is played, or the click would be cut off with them.
  audio->stopBackgroundEffect();
  AudioPlayer::instance().stopAll();
  audio->playClickEffect();
  if (unitsDancer) {
    unitsDancer->stopAllActions();
    unitsDancer->clearTracks();
  }
  if (tensDancer) tensDancer->stopAllActions();
  unschedule("onAutoPlay");
  gameManager->showInterstial();
}

bool CountingScene::onStageTouch(Touch& touch) {
  // The stage hangs on this layer, so its bounding box is in layer coordinates and the touch is
  // brought there first. The box is tested before allowClick, so a touch beside the stage does not
  // count as a press.
  const Vec2 at = convertToNodeSpace(touch.location);
  if (!stage->boundingBox().contains(at) || !allowClick()) return true;
  audio->stopEffect(voiceId);
  voiceId = audio->playEffectNumber(fmt::format("{}", count), false);
  changeDanceStyle();
  return true;
}

void CountingScene::changeDanceStyle() {
  if (!unitsDancer || !tensDancer) return;
  // A moon walk may be under way, with the stage off centre, mirrored and its digits swapped. This
  // is undone before the new animation is set, because the start of that animation may begin a new
  // walk, which a later stopAllActions would end.
  stage->stopAllActions();
  stage->setPosition(visibleSize.width / 2, stage->position().y);
  stage->setScale(1);
  setPositionNumber(1);
  styleIndex = randomInt(0, int(danceStyles.size()) - 1);
  const std::string& style = danceStyles[size_t(styleIndex)];
  unitsDancer->setAnimation(0, fmt::format("n{}_{}", count % 10, style), true);
  tensDancer->setAnimation(1, fmt::format("n{}_{}", count / 10, style), true);
}

// Compares with every pair of digit and style, so n4_hot_dance yields hot_dance and n4_appear
// yields false. The style is written only on a match and must not be null.
bool CountingScene::isDance(const std::string& animation, std::string* style) const {
  for (int d = 0; d <= 9; ++d)
    for (const auto& s : danceStyles)
      if (animation == fmt::format("n{}_{}", d, s)) {
        *style = s;
        return true;
      }
  return false;
}

void CountingScene::onDancerStart(TrackEntry& entry) {
  log::info("{} start: {}", entry.trackIndex(), entry.animationName());
  std::string style;
  if (!isDance(entry.animationName(), &style)) {
    // songState is -1 while no song plays, so the appear animation after a disappear does not stop
    // the music again. Clearing musicOn lets the next dance drop in a new row of balls.
    if (songState >= 0) {
      musicOn = false;
      audio->stopBackgroundEffect();
      songState = -1;
    }
    return;
  }
  // The walk goes with the last entry of danceStyles, so a style added behind it would take the
  // walk over.
  if (style == danceStyles.back()) moonWalk();
  // When a tap merely changes the dance musicOn is still set, and the row is not dropped in twice
  // for one number.
  if (!musicOn) showHint();
  musicOn = true;
  songState = 1;
  const std::string& song = songs[size_t(randomInt(0, int(songs.size()) - 1))];
  audio->playBackgroundEffect(song, "sounds", true);
}

void CountingScene::moonWalk() {
  const float W = visibleSize.width;
  const float y = float(int(visibleSize.height / 5));
  // Mirroring the stage would also reverse the order of two digits, 12 reading as 21, so they swap
  // places at each turn.
  auto face = [this](float side) {
    return call([this, side] {
      stage->setScaleX(side);
      if (count > 9) setPositionNumber(side);
    });
  };
  Ptr<Sequence> walk;
  // The legs share one speed, 0.2 of the width in 1.4 s and 0.4 in 2.8 s, and the last ends in the
  // centre facing as at the start, so the loop repeats smoothly. A lone digit walks a wider path.
  if (count > 9) {
    walk = sequence(moveTo(1.4f, {0.3f * W, y}), face(-1), moveTo(2.8f, {0.7f * W, y}), face(1),
                    moveTo(1.4f, {0.5f * W, y}));
  } else {
    walk = sequence(moveTo(1.5f, {0.2f * W, y}), face(-1), moveTo(3.0f, {0.8f * W, y}), face(1),
                    moveTo(1.5f, {0.5f * W, y}));
  }
  stage->run(repeatForever(walk));
}

void CountingScene::setPositionNumber(float side) {
  if (count <= 9) {
    unitsDancer->setPosition(float(stageHalfWidth), 0);
    return;
  }
  // The right-hand and left-hand places on the unmirrored stage: a half width of 206, a scale of
  // 1.375 and an offset of 120 give 371 and 41.
  const float near = float(stageHalfWidth) + unitsScale() * float(tensOffset);
  const float far = float(stageHalfWidth) - tensScale() * float(tensOffset);
  if (side > 0) {
    unitsDancer->setPosition(near, 0);
    tensDancer->setPosition(far, 0);
  } else {
    tensDancer->setPosition(near, 0);
    unitsDancer->setPosition(far, 0);
  }
}

void CountingScene::showHint() {
  if (count <= 0 || autoPlay) return;
  const float W = visibleSize.width, H = visibleSize.height;
  const int g = gameManager->getGapValue();
  const int n = count;
  // The ball size is capped so that ten fit side by side. With W 825, g 10 and a button height of
  // 60 the room allows 71, so e is 60; twelve balls then start at x 97 and the tenth stands at
  // 727.
  const int e = std::min(int((W - float(g)) / 10 - float(g)), gameManager->getBtnHValue());
  // The row of up to ten balls, g apart, stands centred on the screen.
  const int firstX = int((W - float((g + e) * std::min(n, 10)) + float(g)) * 0.5f) + e / 2;
  for (int i = 0; i < n; ++i) {
    // The picture shows which digit a ball belongs to: 7 uses round7 throughout, 14 uses round1
    // for the first ten and round4 for the other four, and 20 uses round2 for all.
    int digit = 1;
    if (n == kMaxCount)
      digit = 2;
    else if (n < 10 || i > 9)
      digit = n % 10;
    auto ball = ImageView::create(fmt::format("round{}.png", digit), TextureResType::Plist);
    const float width = ball->contentSize().width;
    if (width > 0) ball->setScale(float(e) / width);
    ball->setPosition(W / 2, H + ball->contentSize().height);
    const Vec2 to{float(firstX + (g + e) * (i % 10)), H * 0.8f - float((i / 10) * (g + e))};
    ball->run(sequence(delay(float(i) * 0.1f), moveTo(0.5f, to)));
    addChild(ball);
    hintBalls.push_back(ball);
  }
}

void CountingScene::hideHint() {
  if (hintBalls.empty()) return;
  const Vec2 gather{visibleSize.width / 2, visibleSize.height * 0.75f};
  for (auto& ball : hintBalls) {
    ball->stopAllActions();
    ball->run(spawn(moveTo(1, gather), scaleTo(1, 0)));
  }
  // The balls are gone 1.4 s from now, before the next number arrives at kStepDelay. A longer wait
  // could let showPartical clear the balls of the new row.
  run(sequence(delay(1.4f), call([this] { showPartical(); })));
}

void CountingScene::showPartical() {
  for (auto& ball : hintBalls) ball->removeFromParent();
  hintBalls.clear();
  if (ringEffect) ringEffect->removeFromParent();
  ringEffect = ParticleSystem::create(kRingEffect);
  if (!ringEffect) return;
  ringEffect->setScale(gameManager->getScaleValue());
  ringEffect->setPosition(visibleSize.width / 2, visibleSize.height * 0.75f);
  addChild(ringEffect, kRingZ);
}
