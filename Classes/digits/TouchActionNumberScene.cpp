/*
 * Runs the tracing play: builds the theme's skeletons, reacts to the tracer's hooks, and decides
 * what a release does. Pressing stops the idle hint and sets the run anew, moves record lastFrame
 * and update the eggs or bananas, and completing the last stroke leads to setDoneGame(). A release
 * either resets the stroke at once or starts a timed rewind. During that rewind isReady stays
 * false, so no new drag can begin until rewindEnded().
 */
#include "digits/TouchActionNumberScene.h"

#include <fmt/core.h>

#include "actions/Actions.h"
#include "common/Lib.h"
#include "storage/KeyValueStore.h"

using namespace engine;

namespace {

// Playback speed while dragging; at 10, a stretch of 0.4 seconds plays in 0.04. showDotStep() puts
// the speed back to 1 for the idle and back animations.
constexpr float kDragTimeScale = 10;

bool hasExtraFor(int digit, const std::string& theme) {
  return digit == 0 && (theme == "light" || theme == "bubble" || theme == "rocket");
}

}  // namespace

Ptr<Scene> TouchActionNumberScene::createScene() { return createSceneWith<TouchActionNumberScene>(); }

TouchActionNumberScene::TouchActionNumberScene() : StrokeTraceScene(2) {}

TouchActionNumberScene::~TouchActionNumberScene() = default;

Ptr<SkeletonNode> TouchActionNumberScene::makeSkeleton(const std::string& json, const std::string& atlas) {
  auto skeleton = addPlaySkeleton(json, atlas);
  if (skeleton) skeleton->setTimeScale(kDragTimeScale);
  return skeleton;
}

void TouchActionNumberScene::createGamePlay() {
  const int n = digit();
  // On failure themeObjects stays null, which is why update() tests it.
  if (!loadLayout(150, true)) return;
  themeObjects = std::make_unique<DigitTheme>(themeName, n, DigitTheme::Play::Trace);

  const std::string folder = "images/spine/number_spine/" + themeName + "/";
  const std::string themeAtlas = folder + themeName + ".atlas";
  mainSkeleton = makeSkeleton(folder + fmt::format("{}.json", n), themeAtlas);
  if (hasExtraFor(n, themeName)) {
    extraSkeleton = makeSkeleton(folder + fmt::format("0_{}.json", themeName), themeAtlas);
    if (extraSkeleton) extraSkeleton->setAnimation(0, "idle0", true);
    hasExtraSkeleton = extraSkeleton != nullptr;
  }
  // Added last, so the outline is drawn above the theme's drawing.
  baselineSkeleton = makeSkeleton(fmt::format("images/spine/number_spine/baseline/{}.json", n),
                                  "images/spine/number_spine/baseline/baseline.atlas");
  // The theme receives raw pointers, so all three skeletons must have been created by now; the
  // extra one may be null.
  themeObjects->attach({this, mainSkeleton.get(), extraSkeleton.get(), baselineSkeleton.get(), layoutNode.get()});

  readStrokeData(mainSkeleton.get());
  if (themeName == "rocket") themeObjects->createSmoke();
  startRunEntries(0);
  createDragDot();
  if (usesObjects()) themeObjects->createObjects();
  // The listener is live from here, but the tracer refuses presses until createDotStep() marks it
  // ready.
  touchForSpriteTouch();
}

void TouchActionNumberScene::createDotStep() {
  StrokeTraceScene::createDotStep();
  idleTimerOn = true;
  idleElapsed = 0;
}

std::vector<SkeletonNode*> TouchActionNumberScene::scrubbedSkeletons() const {
  std::vector<SkeletonNode*> list;
  for (auto* skeleton : {mainSkeleton.get(), baselineSkeleton.get(), extraSkeleton.get()})
    if (skeleton) list.push_back(skeleton);
  return list;
}

void TouchActionNumberScene::setTimeScale(float scale) const {
  for (auto* skeleton : scrubbedSkeletons()) skeleton->setTimeScale(scale);
}

void TouchActionNumberScene::setSoundsTouch() { Lib::playSoundOne(soundPath(themeName + "_move")); }

void TouchActionNumberScene::onPress() {
  const int k = tracer.currentStroke();
  // Without this, a release before any move would rewind from the previous drag's frame.
  lastFrame = 0;
  setTimeScale(kDragTimeScale);
  themeObjects->showSmoke();
  if (themeName == "egg") {
    themeObjects->eggs.lastTakenIndex = themeObjects->eggs.rangeFirst;
    themeObjects->eggs.currentObjectIndex = getIndexEgg();
  } else if (themeName == "banana") {
    themeObjects->bananas.lastTakenIndex = themeObjects->bananas.rangeFirst;
    themeObjects->bananas.currentObjectIndex = getIndexBanana();
  }
  if (Sprite* marker = currentStartMarker()) {
    // The marker may be in the middle of a pulse; stopping it alone would leave it at whatever
    // scale the pulse had reached.
    marker->stopAllActions();
    marker->setScale(s());
    setMarkerPlayed(marker);
  }
  // A plain release left an idle animation on track 1 and no run entries, so the run must be set
  // again before moves can scrub it.
  startRunEntries(k);
  idleTimerOn = false;
  idleElapsed = 0;
}

void TouchActionNumberScene::onDotFound(int, int) {
  if (themeName == "egg") {
    themeObjects->eggs.currentObjectIndex = getIndexEgg();
    showEggs();
  } else if (themeName == "banana") {
    themeObjects->bananas.currentObjectIndex = getIndexBanana();
    showBananas();
  }
  // currentDot is already updated when this hook runs, so the frame belongs to the dot just found.
  lastFrame = getIndexFrame();
}

void TouchActionNumberScene::hideStrokeObjects() {
  if (themeName == "egg") hideEggs();
  if (themeName == "banana") hideBananas();
}

void TouchActionNumberScene::onPathLost(int) { hideStrokeObjects(); }

void TouchActionNumberScene::beforeStrokeDone(int) {
  if (themeName == "egg") showEggsStep();
  if (themeName == "banana") showBananasStep();
}

void TouchActionNumberScene::afterStrokeDone(int stroke) {
  for (Sprite* marker : {startMarkers[size_t(stroke)].get(), endMarkers[size_t(stroke)].get()}) {
    if (!marker) continue;
    setMarkerPlayed(marker);
    marker->setLocalZ(kEndMarkerZ);
  }
  lastFrame = 0;
}

void TouchActionNumberScene::onNextStroke(int stroke) {
  // The range is counted from 1 while the hook's stroke is counted from 0: stroke index 1 selects
  // range 2.
  if (usesObjects()) themeObjects->moveRangeTo(stroke + 1);
  StrokeTraceScene::onNextStroke(stroke);
}

void TouchActionNumberScene::showDotStep() {
  tracer.release();
  setTimeScale(1);
  // Only a drag still on the path has something to wind back. Once the path is lost the run is
  // already wiped, and these themes take the plain reset below too.
  if ((themeName == "grass" || themeName == "train") && tracer.onPath) {
    rewinding = true;
    setAnimationReverse();
    return;
  }
  tracer.isReady = true;
  tracer.onPath = true;
  idleTimerOn = true;
  hideStrokeObjects();

  const int k = tracer.currentStroke();
  if (k < 0) return;
  setRunEnd(0);
  // Idle names count from 0, unlike the run and back names: stroke index 0 rests on "idle0" but
  // runs "run1".
  const std::string rest = "idle" + std::to_string(k);
  for (auto* skeleton : {baselineSkeleton.get(), mainSkeleton.get(), extraSkeleton.get()})
    if (skeleton) skeleton->setAnimation(1, rest, true);
  // The idle animation has replaced the runs on this track, so the old entries must not be
  // scrubbed any more.
  runEntries.clear();
  moveDragDotToStart();
  if (Sprite* marker = currentStartMarker()) {
    setMarkerPlayed(marker);
    pulseOnce(marker);
  }
}

void TouchActionNumberScene::setAnimationReverse() {
  const int k = tracer.currentStroke();
  if (k < 0) return;
  // Each step goes back one dot's worth of frames. With 40 frames, a 2 second run and lastFrame
  // 12, the end time becomes 0.4 (frame 7), then 0.15 (frame 2); the next step gives -3 and goes
  // on to the back animation.
  lastFrame -= StrokeTracer::kFramesPerDot;
  setSoundsTouch();
  const int frameCount = int(framePositions(k).size());
  // The wait is one frame's time although five frames are removed, so the rewind runs five times
  // as fast as the run itself.
  const float step = frameCount > 0 ? runDuration[size_t(k)] / float(frameCount) : 0;
  if (lastFrame >= 0 && frameCount > 0) {
    setRunEnd(float(double(runDuration[size_t(k)]) * (lastFrame + 1) / frameCount));
    delayNode->run(sequence(delay(step), call([this] { setAnimationReverse(); })));
    return;
  }
  setRunEnd(0);
  const std::string back = "back" + std::to_string(k + 1);
  for (auto* skeleton : {baselineSkeleton.get(), extraSkeleton.get(), mainSkeleton.get()})
    if (skeleton) skeleton->setAnimation(1, back, false);
  // Without a main skeleton the delay is 0 and delayNode carries the callback, so rewindEnded() is
  // still scheduled and dragging becomes possible again.
  Node* timer = mainSkeleton ? static_cast<Node*>(mainSkeleton.get()) : static_cast<Node*>(delayNode.get());
  const float backDuration = mainSkeleton ? mainSkeleton->duration(back) : 0;
  timer->run(sequence(delay(backDuration), call([this, k] { rewindEnded(k); })));
}

void TouchActionNumberScene::rewindEnded(int stroke) {
  // The back animation took over track 1, so the run goes back on it with nothing drawn before
  // presses are accepted.
  startRunEntries(stroke);
  moveDragDotToStart();
  tracer.isReady = true;
  tracer.onPath = true;
  idleTimerOn = true;
  rewinding = false;
}

void TouchActionNumberScene::setDoneGame() {
  tracer.isFinished = true;
  addDoneParticle(modeButton(2)->position());
  // Progress is written and the star set only the first time; replays still get the particle and
  // the finale.
  if (!isPlayDone(digit(), 2)) {
    KeyValueStore::instance().setBool(progressKey(digit(), 2), true);
    KeyValueStore::instance().flush();
    setModeButtonStar(2);
  }
  for (int k = 0; k < strokeCount; ++k) {
    startMarkers[size_t(k)]->setVisible(false);
    endMarkers[size_t(k)]->setVisible(false);
  }
  actionDoneGame();
  if (!mode3Enabled) unlockModeButton(3);
}

void TouchActionNumberScene::setGuideForNumber() {
  if (Sprite* marker = currentStartMarker()) pulseForever(marker);
}

void TouchActionNumberScene::update(float dt) {
  // The plays never step the game manager.
  if (!tracer.isFinished && idleTimerOn) {
    idleElapsed += dt;
    if (idleElapsed >= idleHintDelay) {
      // Switching the timer off makes the hint start once. The marker then pulses until a press
      // stops it, and the release or the end of the rewind starts the timer again.
      idleTimerOn = false;
      idleElapsed = 0;
      setGuideForNumber();
    }
  }
  if (themeObjects) themeObjects->update();
}
