#pragma once

#include <array>
#include <vector>

#include "scene/Types.h"

// One stroke of a digit as the drag sees it, in scene coordinates.
struct StrokeDots {
  std::vector<engine::Vec2> dots;      // dot 0 is where the stroke begins, the last dot where it ends
  std::vector<engine::Size> dotSizes;  // each dot's size on screen (content size times the sprite scale)
  std::vector<engine::Vec2> frames;    // progress frames, five per dot: 5i to 5i + 4 belong to dot i
};

// Matching a dragged dot against the strokes of a digit, one stroke after the other, and turning the drag into
// drawing progress. Pure logic: the play owns the nodes and hears what happens through Hooks.
//
// Strokes are indexed from 0 (stroke 1 of the digit is index 0). The drag dot is found only on a dot within two
// places of `referenceDot`, which follows `currentDot` one move late; a move whose drag dot box meets no reachable
// dot wipes the stroke and the drag goes dead until release.
class StrokeTracer {
 public:
  static constexpr int kFramesPerDot = 5;
  static constexpr int kReach = 2;

  // What a play attaches to the drag. Every hook is optional.
  class Hooks {
   public:
    virtual ~Hooks() = default;
    // The drag dot's centre moved (first step of every followed move).
    virtual void onDragDotMoved(engine::Vec2 /*position*/) {}
    // A move that starts on a dot other than the reference dot.
    virtual void playMoveSound() {}
    // After the dot under the drag dot is found (currentDot already set), before the progress frame.
    virtual void onDotFound(int /*stroke*/, int /*dot*/) {}
    // The progress of a stroke's run: framesShown of frameCount (0 wipes it, frameCount draws it whole).
    virtual void setRunProgress(int /*stroke*/, int /*framesShown*/, int /*frameCount*/) {}
    // The stroke's last dot was reached with the drag dot's centre on it (strokeDone already set).
    virtual void onStrokeDone(int /*stroke*/) {}
    // Every stroke is done (isFinished already set).
    virtual void onAllStrokesDone() {}
    // The next stroke begins: its run is set anew with nothing drawn.
    virtual void onNextStroke(int /*stroke*/) {}
    // The drag left the path; the stroke's progress has been wiped.
    virtual void onPathLost(int /*stroke*/) {}
  };

  void setStrokes(std::vector<StrokeDots> strokes);
  const std::vector<StrokeDots>& strokes() const { return strokes_; }
  int strokeCount() const { return int(strokes_.size()); }
  // The first stroke not yet done, or -1 when there is none.
  int currentStroke() const;

  // The drag dot: its centre and its size on screen.
  void setDragDot(engine::Vec2 position, engine::Size size);
  engine::Vec2 dragDotPosition() const { return dragPosition_; }
  engine::Size dragDotSize() const { return dragSize_; }
  // Puts the drag dot on the current stroke's first dot.
  void returnToStart();

  // Boxes the matching uses.
  engine::Rect markerRect() const;
  engine::Rect dragDotBox() const;
  engine::Rect dotRect(int stroke, int dot) const;

  // A press at this location may begin a drag (the play checks its own conditions too). On true the drag has
  // begun: isReady is cleared and referenceDot = currentDot.
  bool canPress(engine::Vec2 location) const;
  void press();
  // One move of the finger by delta: find the dot, the frame, the progress, the completion and the path check.
  void move(engine::Vec2 delta, Hooks& hooks);
  // The common part of every release: referenceDot = currentDot = 0.
  void release();
  // Ready for the next press from the current stroke's start.
  void makeReady();

  // The steps of a move, public for the plays that name them.
  int getIndexDot(Hooks& hooks);
  int getIndexFrame() const;
  bool checkMoveForSpriteTouch(Hooks& hooks);

  std::array<bool, 3> strokeDone{};
  int strokesCompleted = 0;
  int referenceDot = 0;
  int currentDot = 0;
  bool onPath = true;
  bool isReady = false;
  bool isFinished = false;

 private:
  void checkCompletion(Hooks& hooks);

  std::vector<StrokeDots> strokes_;
  engine::Vec2 dragPosition_{0, 0};
  engine::Size dragSize_;
};
