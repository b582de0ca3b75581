#pragma once

#include <map>
#include <memory>

#include "app/Application.h"
#include "scene/Events.h"

namespace engine {

class Renderer;

// Turns the host's fingers into touch events: each finger id is down at most once, and moves, ends and
// cancels reach only a finger that is down. Positions are screen points from the bottom left.
class TouchInput {
 public:
  // False (and nothing sent) when the finger is already down, or not down for the others.
  bool down(int finger, Vec2 point);
  bool move(int finger, Vec2 point);
  bool up(int finger, Vec2 point);
  bool cancel(int finger, Vec2 point);
  // Cancels every finger that is down.
  void cancelAll();
  bool isDown(int finger) const { return touches_.count(finger) > 0; }

 private:
  bool send(TouchPhase phase, int finger, Vec2 point);
  std::map<int, Touch> touches_;
};

// The frame loop that ties the modules together, shared by the desktop shell and the playtest driver.
// A frame is always 1/60 s of game time, whatever the monitor does, since the game's speeds are counted in frames.
class Runtime {
 public:
  static constexpr float kFrameSeconds = 1.f / 60;

  explicit Runtime(std::unique_ptr<Application> app);
  ~Runtime();

  Application& application() { return *app_; }

  // Asks the application for its surface attributes; call before the window is made.
  GLContextAttrs surfaceAttributes();
  // Lets the application build its first scene. False when it refused to start.
  bool launch();

  // One frame: a virtual clock moves on by a frame, the director steps, the audio player does its bookkeeping.
  void frame();
  void draw(Renderer& renderer);

  TouchInput& touches() { return touches_; }

  // The host hid or showed the app (fingers down are cancelled first). Repeated calls are ignored.
  void enterBackground();
  void enterForeground();
  bool inBackground() const { return background_; }

  // The game asked to end (through the director).
  bool hasEnded() const;

 private:
  std::unique_ptr<Application> app_;
  TouchInput touches_;
  bool background_ = false;
};

// The back key pressed and released.
void pressBackKey();

}  // namespace engine
