#pragma once

#include <array>
#include <string>
#include <vector>

#include "digits/NumberPlayScene.h"
#include "digits/StrokeTracer.h"
#include "scene/Events.h"
#include "skeletonnode/SkeletonNode.h"

// The base of the plays where the child drags along the strokes (2 the finger trace, 3 the dot drag): an
// invisible drag dot on the current stroke's start, matched against the stroke's dots on every move, and the
// progress of the stroke's run animation ("run1" to "run3" on track 1) scrubbed on the play's skeletons so
// that the digit is drawn under the finger.
//
// A play overrides scrubbedSkeletons(), playMoveSound(), showDotStep() (the release), onAllStrokesDone() (its
// completion) and, where it adds something, onPress(), onDotFound(), beforeStrokeDone(), afterStrokeDone(),
// onNextStroke() (call the base last: it sets the next run) and onPathLost().
class StrokeTraceScene : public NumberPlayScene, public StrokeTracer::Hooks {
 public:
  static constexpr const char* kDragDotImage = "images/dot_w.png";

  explicit StrokeTraceScene(int play);
  ~StrokeTraceScene() override;

  // The markers (plays 2 and 3: no touch of their own), the walking hand, then the drag is ready.
  void createDotStep() override;

  // After loadLayout() and the main skeleton: the strokes of the layout for the matching, every dot for the
  // hand, and the length of "run1" to "run3" in the main skeleton.
  void readStrokeData(engine::SkeletonNode* mainSkeleton);
  // The invisible drag dot at stroke 1's start, z 100.
  void createDragDot();
  // The drag dot's swallowing one-by-one listener with scene-graph priority.
  void touchForSpriteTouch();

  int getIndexDot() { return tracer.getIndexDot(*this); }
  int getIndexFrame() const { return tracer.getIndexFrame(); }
  bool checkMoveForSpriteTouch() { return tracer.checkMoveForSpriteTouch(*this); }

  // The skeletons whose run is scrubbed.
  virtual std::vector<engine::SkeletonNode*> scrubbedSkeletons() const = 0;
  // The stroke's run animation ("run1", "run2", "run3") set anew on track 1 of every scrubbed skeleton, not
  // looping, end time 0; these become the run entries.
  void startRunEntries(int stroke);
  // The run entries' end time; progress as the matching reports it.
  void setRunEnd(float endTime);
  void setRunProgress(int stroke, int framesShown, int frameCount) override;
  static std::string runAnimation(int stroke) { return "run" + std::to_string(stroke + 1); }

  // The drag dot back on the current stroke's start marker.
  void moveDragDotToStart();
  // The current stroke's start marker, or nullptr once all are done.
  engine::Sprite* currentStartMarker() const;

  // The release: ended and cancelled alike, unless the play is finished.
  virtual void showDotStep() = 0;
  // The press, after the common steps (guide seen, drag begun).
  virtual void onPress() {}
  // Around the completion of a stroke: before the done sound and the particle, and after them.
  virtual void beforeStrokeDone(int /*stroke*/) {}
  virtual void afterStrokeDone(int /*stroke*/) {}

  // Hooks of the matching.
  void onDragDotMoved(engine::Vec2 position) override;
  void onStrokeDone(int stroke) override;
  void onNextStroke(int stroke) override;

  StrokeTracer tracer;
  engine::Ptr<engine::Sprite> dragDot;
  engine::Ptr<engine::TouchListener> dragListener;
  std::array<float, 3> runDuration{};
  std::vector<engine::Ptr<engine::TrackEntry>> runEntries;

 private:
  bool onDragBegan(engine::Touch& touch);
  void onDragMoved(engine::Touch& touch);
  void onDragEnded(engine::Touch& touch);
};
