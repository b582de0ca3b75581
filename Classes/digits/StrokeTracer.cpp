/*
 * Turns finger deltas into a dot index, a frame index and stroke completion, reporting each result
 * through Hooks. The current stroke is derived from strokeDone, so setting a flag there moves all
 * later calls on to the next stroke. A drag runs from press() through move() calls to a release,
 * and onPath and isReady must both be set again before another drag can be followed.
 */
#include "digits/StrokeTracer.h"

#include <cstdlib>
#include <limits>

using engine::Rect;
using engine::Size;
using engine::Vec2;

void StrokeTracer::setStrokes(std::vector<StrokeDots> strokes) {
  // At most three strokes, each with a size per dot; a stroke without dots cannot be drawn and ends the list.
  strokes_.clear();
  for (auto& stroke : strokes) {
    if (strokes_.size() == strokeDone.size() || stroke.dots.empty()) break;
    // Keeps both arrays the same length, because dotRect() indexes them with the same dot number.
    stroke.dotSizes.resize(stroke.dots.size());
    strokes_.push_back(std::move(stroke));
  }
}

int StrokeTracer::currentStroke() const {
  for (int k = 0; k < strokeCount(); ++k)
    if (!strokeDone[k]) return k;
  return -1;
}

void StrokeTracer::setDragDot(Vec2 position, Size size) {
  dragPosition_ = position;
  dragSize_ = size;
}

void StrokeTracer::returnToStart() {
  int k = currentStroke();
  if (k >= 0) dragPosition_ = strokes_[k].dots.front();
}

Rect StrokeTracer::markerRect() const {
  // A third of the drag dot, centred on it: the part of the finger that says which dot it is on.
  double x = double(dragPosition_.x) - double(dragSize_.width) / 6;
  // Half of a third is a sixth: a drag dot 60 high centred at 100 gives a marker from 90 to 110.
  double y = double(dragPosition_.y) - double(dragSize_.height) / 6;
  return {{float(x), float(y)}, {dragSize_.width / 3, dragSize_.height / 3}};
}

Rect StrokeTracer::dragDotBox() const {
  return {{dragPosition_.x - dragSize_.width / 2, dragPosition_.y - dragSize_.height / 2}, dragSize_};
}

Rect StrokeTracer::dotRect(int stroke, int dot) const {
  Vec2 p = strokes_[stroke].dots[dot];
  Size d = strokes_[stroke].dotSizes[dot];
  return {{p.x - d.width / 2, p.y - d.height / 2}, d};
}

bool StrokeTracer::canPress(Vec2 location) const {
  // isReady is false from press() until the play sets it again, which also refuses a second finger
  // during a drag.
  return currentStroke() >= 0 && dragDotBox().contains(location) && isReady && !isFinished;
}

void StrokeTracer::press() {
  isReady = false;
  referenceDot = currentDot;
}

void StrokeTracer::move(Vec2 delta, Hooks& hooks) {
  int k = currentStroke();
  if (!onPath || k < 0) return;
  dragPosition_ += delta;
  hooks.onDragDotMoved(dragPosition_);
  currentDot = getIndexDot(hooks);
  hooks.onDotFound(k, currentDot);
  int frame = getIndexFrame();
  hooks.setRunProgress(k, frame + 1, int(strokes_[k].frames.size()));
  checkCompletion(hooks);
  // Completion may just have switched strokes, so this checks the next stroke from its dot 0. If
  // the finger is not near that start, the drag goes dead until release.
  onPath = checkMoveForSpriteTouch(hooks);
}

void StrokeTracer::release() { referenceDot = currentDot = 0; }

void StrokeTracer::makeReady() {
  returnToStart();
  isReady = true;
  onPath = true;
}

int StrokeTracer::getIndexDot(Hooks& hooks) {
  int k = currentStroke();
  if (k < 0) return referenceDot;
  // Calling this has side effects: it can play the sound and shift the reference. With reference
  // 0, a move that finds dot 1 leaves the reference at 0; the next move plays the sound and takes
  // the dot it finds as reference.
  bool moved = referenceDot != currentDot;
  if (moved) hooks.playMoveSound();
  Rect marker = markerRect();
  const auto& dots = strokes_[k].dots;
  for (int i = 0; i < int(dots.size()); ++i) {
    if (std::abs(i - referenceDot) > kReach || !dotRect(k, i).intersects(marker)) continue;
    // The reference follows one move late: it catches up only on a move that began on a new dot.
    if (moved) referenceDot = i;
    return i;
  }
  return referenceDot;
}

int StrokeTracer::getIndexFrame() const {
  int k = currentStroke();
  if (k < 0) return 0;
  const auto& frames = strokes_[k].frames;
  // Only the current dot's frames compete, so dot 3 searches 15 to 19 and a nearby part of the
  // same stroke cannot pull the drawing ahead.
  int first = kFramesPerDot * currentDot;
  int best = first;
  float bestDistance = std::numeric_limits<float>::max();
  for (int j = first; j < first + kFramesPerDot && j < int(frames.size()); ++j) {
    float d = glm::distance(dragPosition_, frames[j]);
    // The later frame wins a tie, so the drawing never lags behind the finger.
    if (d <= bestDistance) {
      bestDistance = d;
      best = j;
    }
  }
  return best;
}

void StrokeTracer::checkCompletion(Hooks& hooks) {
  int k = currentStroke();
  int last = int(strokes_[k].dots.size()) - 1;
  if (currentDot != last || !dotRect(k, last).contains(dragPosition_)) return;
  // From here currentStroke() names the next stroke, so the hooks below must use the saved k. The
  // full progress is set before onNextStroke(), while the run entries are still this stroke's.
  strokeDone[k] = true;
  hooks.onStrokeDone(k);
  strokesCompleted += 1;
  int frameCount = int(strokes_[k].frames.size());
  hooks.setRunProgress(k, frameCount, frameCount);
  if (strokesCompleted >= strokeCount()) {
    isFinished = true;
    hooks.onAllStrokesDone();
    return;
  }
  referenceDot = currentDot = 0;
  hooks.onNextStroke(k + 1);
}

bool StrokeTracer::checkMoveForSpriteTouch(Hooks& hooks) {
  int k = currentStroke();
  // Leaving early after the last stroke keeps the finished drawing from being wiped and avoids
  // indexing with -1.
  if (isFinished || k < 0) return false;
  Rect box = dragDotBox();
  for (int i = 0; i < int(strokes_[k].dots.size()); ++i)
    if (std::abs(i - referenceDot) <= kReach && dotRect(k, i).intersects(box)) return true;
  hooks.setRunProgress(k, 0, int(strokes_[k].frames.size()));
  hooks.onPathLost(k);
  return false;
}
