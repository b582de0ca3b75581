/*
 * Connects a touch on an invisible sprite to the stroke matching and feeds the result back into
 * the skeletons' animations. Setup has an order: readStrokeData() fills the tracer and the run
 * lengths, and touchForSpriteTouch() does nothing unless createDragDot() ran before it. Presses
 * stay refused until createDotStep() sets isReady. From then on a followed move goes from the
 * listener to tracer.move(), which calls back through the hooks to place the sprite and set the
 * run's end time.
 */
#include "digits/StrokeTraceScene.h"

#include "common/Lib.h"
#include "scene/Director.h"

using namespace engine;

StrokeTraceScene::StrokeTraceScene(int play) : NumberPlayScene(play) {}

StrokeTraceScene::~StrokeTraceScene() {
  // The listener's callbacks capture this, so it must not stay registered once the scene is gone.
  if (dragListener) Director::instance().events().removeListener(dragListener.get());
}

void StrokeTraceScene::createDotStep() {
  createStrokeMarkers();
  createGuideHand();
  tracer.isReady = true;
}

void StrokeTraceScene::readStrokeData(SkeletonNode* mainSkeleton) {
  std::vector<StrokeDots> strokes;
  for (int k = 0; k < strokeCount; ++k) {
    StrokeDots stroke;
    for (int i = 0; i < dotCount(k); ++i) {
      Size size = dot(k, i)->contentSize();
      stroke.dots.push_back(dotPosition(k, i));
      stroke.dotSizes.push_back({size.width * s(), size.height * s()});
    }
    stroke.frames = framePositions(k);
    strokes.push_back(std::move(stroke));
    runDuration[size_t(k)] = mainSkeleton ? mainSkeleton->duration(runAnimation(k)) : 0;
  }
  tracer.setStrokes(std::move(strokes));
}

void StrokeTraceScene::createDragDot() {
  dragDot = Sprite::create(kDragDotImage);
  dragDot->setScale(s());
  dragDot->setVisible(false);
  Vec2 start = hasLayout() ? firstDotPosition(0) : Vec2{0, 0};
  dragDot->setPosition(start);
  addChild(dragDot.get(), kSkeletonZ);
  Size size = dragDot->contentSize();
  tracer.setDragDot(start, {size.width * s(), size.height * s()});
}

void StrokeTraceScene::touchForSpriteTouch() {
  if (!dragDot) return;
  dragListener = TouchListener::create();
  dragListener->setSwallowTouches(true);
  dragListener->onBegan = [this](Touch& touch) { return onDragBegan(touch); };
  dragListener->onMoved = [this](Touch& touch) { onDragMoved(touch); };
  dragListener->onEnded = [this](Touch& touch) { onDragEnded(touch); };
  dragListener->onCancelled = [this](Touch& touch) { onDragEnded(touch); };
  Director::instance().events().addListener(dragListener, dragDot.get());
}

bool StrokeTraceScene::onDragBegan(Touch& touch) {
  // The layer sits at the origin, so the touch and the drag dot share one space.
  if (!buttonsEnabled || !tracer.canPress(touch.location)) return false;
  markGuideSeen();
  tracer.press();
  onPress();
  return true;
}

// The dot moves by the finger's delta and is not snapped to the finger: a press 5 units off centre
// stays 5 units off.
void StrokeTraceScene::onDragMoved(Touch& touch) { tracer.move(touch.location - touch.previousLocation, *this); }

void StrokeTraceScene::onDragEnded(Touch&) {
  // The last stroke completes inside a move, so its release comes afterwards and must not reset
  // the finished drawing.
  if (tracer.isFinished) return;
  showDotStep();
}

void StrokeTraceScene::startRunEntries(int stroke) {
  // Entries of the previous run are dropped first, so setRunEnd() reaches only this stroke's run.
  runEntries.clear();
  for (SkeletonNode* skeleton : scrubbedSkeletons()) {
    if (!skeleton) continue;
    auto entry = skeleton->setAnimation(1, runAnimation(stroke), false);
    if (!entry) continue;
    entry->setEndTime(0);
    runEntries.push_back(entry);
  }
}

void StrokeTraceScene::setRunEnd(float endTime) {
  for (auto& entry : runEntries) entry->setEndTime(endTime);
}

void StrokeTraceScene::setRunProgress(int stroke, int framesShown, int frameCount) {
  if (stroke < 0 || stroke >= 3 || frameCount <= 0) return;
  // A run of 2 seconds with 8 of 40 frames shown ends at 0.4. The double comes first, so 8 / 40 is
  // never an integer division.
  setRunEnd(float(double(runDuration[size_t(stroke)]) * framesShown / frameCount));
}

void StrokeTraceScene::moveDragDotToStart() {
  tracer.returnToStart();
  if (dragDot) dragDot->setPosition(tracer.dragDotPosition());
}

Sprite* StrokeTraceScene::currentStartMarker() const {
  int k = tracer.currentStroke();
  return k >= 0 ? startMarkers[size_t(k)].get() : nullptr;
}

void StrokeTraceScene::onDragDotMoved(Vec2 position) {
  if (dragDot) dragDot->setPosition(position);
}

void StrokeTraceScene::onStrokeDone(int stroke) {
  // Here strokeDone is already set, but strokesCompleted is not yet raised and runEntries still
  // belong to this stroke.
  beforeStrokeDone(stroke);
  Lib::playSoundOne(soundPath("done_step"));
  addDoneParticle(lastDotPosition(stroke));
  afterStrokeDone(stroke);
}

void StrokeTraceScene::onNextStroke(int stroke) { startRunEntries(stroke); }
