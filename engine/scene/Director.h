#pragma once

#include <functional>
#include <vector>

#include "scene/Action.h"
#include "scene/Events.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"

namespace engine {

// Runs the scenes: one frame at a time, with scene changes applied at one point of the frame.
class Director {
 public:
  static Director& instance();

  Scheduler& scheduler() { return scheduler_; }
  ActionManager& actions() { return actions_; }
  EventDispatcher& events() { return events_; }

  // The screen in points. The origin of the visible area is (0, 0) unless the shell says otherwise.
  void setVisibleSize(Size size) { visibleSize_ = size; }
  Size visibleSize() const { return visibleSize_; }
  Vec2 visibleOrigin() const { return visibleOrigin_; }
  Rect safeArea() const { return safeArea_.size.width > 0 ? safeArea_ : Rect{visibleOrigin_, visibleSize_}; }
  void setSafeArea(Rect area) { safeArea_ = area; }
  float dpi() const { return dpi_; }
  void setDpi(float dpi) { dpi_ = dpi; }
  float contentScale() const { return contentScale_; }
  void setContentScale(float s) { contentScale_ = s; }
  float frameInterval() const { return frameInterval_; }
  void setFrameInterval(float seconds) { frameInterval_ = seconds; }
  // The perspective camera's distance from the screen, chosen so that z = 0 is drawn at one point per point.
  float eyeDistance() const;
  Mat4 projection() const;

  // The first scene runs at once; later ones replace the running scene at the start of the next frame.
  void runWithScene(Ptr<Scene> scene);
  void replaceScene(Ptr<Scene> scene);
  Scene* runningScene() const { return running_.get(); }
  // The scene being shown or coming in: during a transition, the incoming one.
  Scene* currentScene() const;
  bool inTransition() const;

  // The animation loop: stopped while the app is in the background.
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }

  // Ends the app at the end of this frame.
  void end() { ended_ = true; }
  bool hasEnded() const { return ended_; }

  // One frame of dt seconds: queued functions, pending scene changes, actions, schedules, frame hooks.
  void step(float dt);
  void draw(Renderer& renderer);
  unsigned frames() const { return frames_; }
  double elapsed() const { return elapsed_; }

  // Drops every scene and listener: for tests and the end of the app.
  void reset();

 private:
  Director() = default;
  ~Director();
  void applyPendingScene();
  void enter(Ptr<Scene> scene);

  Scheduler scheduler_;
  ActionManager actions_;
  EventDispatcher events_;
  Ptr<Scene> running_, pending_;
  Size visibleSize_{750, 1334};
  Vec2 visibleOrigin_{0, 0};
  Rect safeArea_;
  float dpi_ = 320, contentScale_ = 1, frameInterval_ = 1.f / 60;
  bool animating_ = true, ended_ = false;
  unsigned frames_ = 0;
  double elapsed_ = 0;
};

}  // namespace engine
