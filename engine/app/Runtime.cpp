/*
 * Drives an Application through its life: surface attributes, launch, then a frame and a draw at a
 * time until the director says it has ended. The director, clock and audio player are shared
 * singletons, so a Runtime itself holds little more than the application, the fingers that are
 * down and the background flag. TouchInput filters the host's fingers before they reach the
 * director's event dispatcher.
 */
#include "app/Runtime.h"

#include "audio/AudioPlayer.h"
#include "core/Clock.h"
#include "scene/Director.h"

namespace engine {

Runtime::Runtime(std::unique_ptr<Application> app) : app_(std::move(app)) {
  Director::instance().setFrameInterval(kFrameSeconds);
}

Runtime::~Runtime() {
  // Scenes may still call into the application while they leave.
  Director::instance().reset();
  app_.reset();
}

GLContextAttrs Runtime::surfaceAttributes() {
  // The application sets its attributes first, as the static getter below reads them back.
  app_->initGLContextAttrs();
  return Application::glContextAttrs();
}

bool Runtime::launch() { return app_->applicationDidFinishLaunching(); }

void Runtime::frame() {
  auto& clock = Clock::instance();
  // The clock moves before the director steps, so scenes and sounds in this frame see the new
  // time.
  if (clock.isVirtual()) clock.advance(1.0 / 60);  // exactly, so that long runs do not drift
  Director::instance().step(kFrameSeconds);
  AudioPlayer::instance().update();
}

void Runtime::draw(Renderer& renderer) { Director::instance().draw(renderer); }

void Runtime::enterBackground() {
  if (background_) return;
  background_ = true;
  // Touches end while the application still counts as active, before it hears of the background.
  touches_.cancelAll();
  app_->applicationDidEnterBackground();
}

void Runtime::enterForeground() {
  if (!background_) return;
  background_ = false;
  app_->applicationWillEnterForeground();
}

bool Runtime::hasEnded() const { return Director::instance().hasEnded(); }

bool TouchInput::down(int finger, Vec2 point) {
  if (isDown(finger)) return false;
  touches_[finger] = Touch{finger, point, point};
  return send(TouchPhase::Began, finger, point);
}

bool TouchInput::move(int finger, Vec2 point) { return isDown(finger) && send(TouchPhase::Moved, finger, point); }

bool TouchInput::up(int finger, Vec2 point) { return isDown(finger) && send(TouchPhase::Ended, finger, point); }

bool TouchInput::cancel(int finger, Vec2 point) { return isDown(finger) && send(TouchPhase::Cancelled, finger, point); }

void TouchInput::cancelAll() {
  // Each send erases its finger, which ends the loop. Starting again from begin() holds no
  // iterator across the dispatch.
  while (!touches_.empty()) {
    auto& [finger, touch] = *touches_.begin();
    send(TouchPhase::Cancelled, finger, touch.location);
  }
}

bool TouchInput::send(TouchPhase phase, int finger, Vec2 point) {
  Touch touch = touches_[finger];
  if (phase != TouchPhase::Began) {
    touch.previousLocation = touch.location;
    touch.location = point;
  }
  // The map is updated before the dispatch, so a listener that asks isDown() sees the finger's new
  // state.
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
    touches_.erase(finger);
  else
    touches_[finger] = touch;
  Director::instance().events().dispatchTouch(phase, touch);
  return true;
}

void pressBackKey() {
  auto& events = Director::instance().events();
  events.dispatchKey(Key::Back, true);
  events.dispatchKey(Key::Back, false);
}

}  // namespace engine
