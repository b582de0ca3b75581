/*
 * Plays a digit as a series of strokes that draw themselves when the player taps each stroke's
 * start marker. A tap runs from onMarkerBegan to onMarkerEnded, which starts the drawing;
 * strokeDrawn then settles the picture, and setDoneGame opens the next stroke or ends the play.
 * isReady is the lock over that chain: it drops when a tap is accepted and returns when the stroke
 * is over or the tap is abandoned. Beside it, update counts idle time and pulses the next marker
 * as a hint.
 */
#include "digits/AutoActionNumberScene.h"

#include <fmt/core.h>

#include "actions/Actions.h"
#include "common/Lib.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"

using namespace engine;

namespace {

bool usesObjects(const std::string& theme) { return theme == "egg" || theme == "banana"; }

// Digit 0 in these themes is drawn by two theme skeletons.
bool hasExtraFor(int digit, const std::string& theme) {
  return digit == 0 && (theme == "light" || theme == "bubble" || theme == "rocket");
}

// Strokes count from 0 but animation names from 1: stroke 0 gives "run1" and "idle1". "idle0" is
// left for the digit before its first stroke.
std::string animation(const char* name, int stroke) { return name + std::to_string(stroke + 1); }

}  // namespace

Ptr<Scene> AutoActionNumberScene::createScene() { return createSceneWith<AutoActionNumberScene>(); }

AutoActionNumberScene::AutoActionNumberScene() : NumberPlayScene(1) {}

AutoActionNumberScene::~AutoActionNumberScene() = default;

Ptr<SkeletonNode> AutoActionNumberScene::makeSkeleton(const std::string& json, const std::string& atlas) {
  auto skeleton = addPlaySkeleton(json, atlas);
  // The skeleton may be empty, and the members holding it are tested for that before use
  // throughout the play.
  if (skeleton) skeleton->setAnimation(0, "idle0", true);
  return skeleton;
}

void AutoActionNumberScene::createGamePlay() {
  const int n = digit();
  // On failure themeObjects stays empty, which is why update tests it.
  if (!loadLayout(150, false)) return;
  themeObjects = std::make_unique<DigitTheme>(themeName, n, DigitTheme::Play::Drawing);

  const std::string folder = "images/spine/number_spine/" + themeName + "/";
  const std::string themeAtlas = folder + themeName + ".atlas";
  mainSkeleton = makeSkeleton(folder + fmt::format("{}.json", n), themeAtlas);
  if (hasExtraFor(n, themeName)) {
    // For "light" this is "0_light.json", which shares the theme's atlas with the main skeleton.
    extraSkeleton = makeSkeleton(folder + fmt::format("0_{}.json", themeName), themeAtlas);
    hasExtraSkeleton = extraSkeleton != nullptr;
  }
  baselineSkeleton = makeSkeleton(fmt::format("images/spine/number_spine/baseline/{}.json", n),
                                  "images/spine/number_spine/baseline/baseline.atlas");
  // These are plain pointers to nodes the scene holds, so attach has to follow the creation of the
  // skeletons and come before the smoke and the objects are made.
  themeObjects->attach({this, mainSkeleton.get(), extraSkeleton.get(), baselineSkeleton.get(), layoutNode.get()});

  if (themeName == "rocket" && mainSkeleton) themeObjects->createSmoke();
  for (int k = 0; k < strokeCount; ++k) {
    firstDots[size_t(k)] = dot(k, 0);
    // Dots count from 0, so a stroke of 5 dots ends at dot 4; a stroke needs at least one.
    lastDots[size_t(k)] = dot(k, dotCount(k) - 1);
  }
  if (usesObjects(themeName) && mainSkeleton) themeObjects->createObjects();
}

void AutoActionNumberScene::createDotStep() {
  isReady = true;
  idleTimerOn = true;
  createStrokeMarkers();
  createGuideHand();
}

void AutoActionNumberScene::onStartMarkerCreated(int stroke) {
  // Tag 1: the marker has not been played yet.
  startMarkers[size_t(stroke)]->setTag(1);
  // The listener is bound to the marker, so startMarkers must already hold it for this stroke.
  touchForActionStep(stroke);
}

void AutoActionNumberScene::touchForActionStep(int stroke) {
  auto listener = TouchListener::create();
  listener->setSwallowTouches(true);
  // The stroke is captured by value because the listener outlives this call.
  listener->onBegan = [this, stroke](Touch& touch) { return onMarkerBegan(stroke, touch); };
  listener->onEnded = [this, stroke](Touch& touch) { onMarkerEnded(stroke, touch); };
  listener->onCancelled = [this](Touch&) { isReady = true; };
  Director::instance().events().addListener(listener, startMarkers[size_t(stroke)].get());
  markerListeners[size_t(stroke)] = listener;
}

bool AutoActionNumberScene::insideMarker(int stroke, const Touch& touch) const {
  Sprite* marker = startMarkers[size_t(stroke)].get();
  // The touch location is brought into the scene's space before it is compared with the marker's
  // bounding box.
  return marker->boundingBox().contains(convertToNodeSpace(touch.location));
}

void AutoActionNumberScene::stopIdleTimer() {
  idleTimerOn = false;
  idleElapsed = 0;
}

bool AutoActionNumberScene::onMarkerBegan(int stroke, Touch& touch) {
  if (!insideMarker(stroke, touch) || !buttonsEnabled || isFinished || !isReady) return false;
  // Strokes go in order: marker 2 answers only once stroke 1 has been started. isReady, tested
  // above, also makes it wait until that stroke has finished.
  if (stroke > 0 && !strokeStarted[size_t(stroke - 1)]) return false;
  Sprite* marker = startMarkers[size_t(stroke)].get();
  if (stroke == 0) {
    if (!guideSeen) markGuideSeen();
    // A tap on the first marker resets the hint even when that marker has been played already.
    stopIdleTimer();
  }
  if (marker->tag() == 0) return false;
  if (stroke > 0) stopIdleTimer();
  // Ends a hint pulse that may be running, and the next line restores the scale it could have left
  // half way.
  marker->stopAllActions();
  marker->setScale(s());
  isReady = false;
  return true;
}

std::vector<SkeletonNode*> AutoActionNumberScene::drawing() const {
  std::vector<SkeletonNode*> list;
  for (auto* skeleton : {baselineSkeleton.get(), extraSkeleton.get(), mainSkeleton.get()})
    if (skeleton) list.push_back(skeleton);
  return list;
}

Node* AutoActionNumberScene::timer() const {
  // Delays need a node to run on; delayNode takes over when the main skeleton is missing, so the
  // play still moves on.
  return mainSkeleton ? static_cast<Node*>(mainSkeleton.get()) : static_cast<Node*>(delayNode.get());
}

void AutoActionNumberScene::onMarkerEnded(int stroke, Touch& touch) {
  if (!insideMarker(stroke, touch)) {
    // Lifting the finger outside draws nothing: the marker keeps tag 1 and can be tapped again.
    isReady = true;
    return;
  }
  Lib::playSoundOne(soundPath("click_dot"));
  moveSoundId = playLoop(soundPath(themeName + "_move"));
  if (usesObjects(themeName)) themeObjects->setObjectsActive(true);

  Sprite* start = startMarkers[size_t(stroke)].get();
  Sprite* end = endMarkers[size_t(stroke)].get();
  // Tag 0 marks the marker as played, so onMarkerBegan refuses it from now on.
  start->setTag(0);
  strokeStarted[size_t(stroke)] = true;
  ++strokesStarted;
  setMarkerPlayed(start);
  start->setLocalZ(kEndMarkerZ);
  end->setLocalZ(kEndMarkerZ);
  pulseOnce(start);
  themeObjects->showSmoke();

  const std::string run = animation("run", stroke);
  // Without a main skeleton the length is 0 and strokeDrawn follows with no wait for a drawing.
  const float dRun = mainSkeleton ? mainSkeleton->duration(run) : 0;
  for (auto* skeleton : drawing()) skeleton->setAnimation(0, run, false);
  timer()->run(sequence(delay(dRun), call([this, stroke] { strokeDrawn(stroke); })));
}

void AutoActionNumberScene::strokeDrawn(int stroke) {
  Lib::playSoundOne(soundPath("done_step"));
  Sprite* end = endMarkers[size_t(stroke)].get();
  addDoneParticle(end->position());
  // The loop started in onMarkerEnded has no end of its own, so it is stopped here once the stroke
  // is drawn.
  stopLoop(moveSoundId);

  const std::string rest = animation("idle", stroke);
  for (auto* skeleton : {mainSkeleton.get(), baselineSkeleton.get(), extraSkeleton.get()})
    if (skeleton) skeleton->setAnimation(0, rest, true);
  themeObjects->hideSmoke();

  const float dIdle = mainSkeleton ? mainSkeleton->duration(rest) : 0;
  const float sc = s();
  setMarkerPlayed(end);
  // setDoneGame comes after 0.5 s of pulsing plus one pass of the rest animation: with a pass of
  // 1.2 s the next stroke opens after 1.7 s. The rest animation itself goes on looping.
  end->run(sequence(scaleTo(0.25f, 1.1f * sc), scaleTo(0.25f, sc), delay(dIdle), call([this] { setDoneGame(); })));
}

void AutoActionNumberScene::setDoneGame() {
  isReady = true;
  idleTimerOn = true;
  if (usesObjects(themeName)) themeObjects->setObjectsActive(false);
  // isReady lets no second stroke begin before this point, so the number of started strokes equals
  // the number finished.
  if (strokesStarted < strokeCount) {
    // The range is counted from 1: after the first of three strokes strokesStarted is 1 and the
    // range moves to 2.
    if (usesObjects(themeName)) themeObjects->moveRangeTo(strokesStarted + 1);
    return;
  }
  addDoneParticle(modeButton(1)->position());
  // The progress is written and the star set only on the first completion; a repeat still gets the
  // particles and the closing animation.
  if (!isPlayDone(digit(), 1)) {
    KeyValueStore::instance().setBool(progressKey(digit(), 1), true);
    KeyValueStore::instance().flush();
    setModeButtonStar(1);
  }
  // From here on onMarkerBegan refuses touches and update stops counting idle time, although
  // isReady and idleTimerOn were set again above.
  isFinished = true;
  for (int k = 0; k < strokeCount; ++k) {
    startMarkers[size_t(k)]->setVisible(false);
    endMarkers[size_t(k)]->setVisible(false);
  }
  actionDoneGame();
  if (!mode2Enabled) unlockModeButton(2);
}

void AutoActionNumberScene::actionDoneGame() { themeObjects->actionDoneGame(); }

void AutoActionNumberScene::setGuideForNumber() {
  for (int k = 0; k < strokeCount; ++k) {
    // Only the first stroke not yet started is pulsed, as it is the one onMarkerBegan would
    // accept.
    if (strokeStarted[size_t(k)]) continue;
    pulseForever(startMarkers[size_t(k)].get());
    return;
  }
}

void AutoActionNumberScene::update(float dt) {
  // The plays never step the game manager.
  if (!isFinished && idleTimerOn) {
    idleElapsed += dt;
    if (idleElapsed >= idleHintDelay) {
      // Stopping the timer before the hint makes it fire once per wait; setDoneGame starts the
      // next wait.
      stopIdleTimer();
      setGuideForNumber();
    }
  }
  // Runs after the play is finished too, so the theme is still stepped during its closing
  // animation.
  if (themeObjects) themeObjects->update();
}
