/*
 * Drives the frame and holds the scene on stage. Scene requests wait in pending_ until
 * applyPendingScene() swaps them in, so a replaceScene() made from a scene's callback does not
 * tear that scene down under it; only a scene run when none is on stage enters at once. Each swap
 * also moves the dispatcher's root and its touch switch, which stays off during a transition.
 */
#include "scene/Director.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "core/MainQueue.h"

namespace engine {

Director& Director::instance() {
  static Director director;
  return director;
}

// With a 60 degree field of view, this distance shows the plane z = 0 at one point per point.
float Director::eyeDistance() const { return visibleSize_.height / (2 * std::tan(glm::radians(30.f))); }

Mat4 Director::projection() const {
  float w = visibleSize_.width, h = visibleSize_.height, eye = eyeDistance();
  // At the default height of 1334 the eye is about 1155 points away and the far plane about 1822,
  // so anything with z below -667 is clipped.
  Mat4 p = glm::perspective(glm::radians(60.f), w / h, 10.f, eye + h / 2);
  Mat4 v = glm::lookAt(Vec3(w / 2, h / 2, eye), Vec3(w / 2, h / 2, 0), Vec3(0, 1, 0));
  return p * v;
}

void Director::runWithScene(Ptr<Scene> scene) {
  if (!scene) return;
  if (running_) return replaceScene(std::move(scene));
  enter(std::move(scene));
}

void Director::replaceScene(Ptr<Scene> scene) {
  if (scene) pending_ = std::move(scene);  // the last request of a frame wins
}

Scene* Director::currentScene() const {
  if (auto* t = dynamic_cast<TransitionScene*>(pending_ ? pending_.get() : running_.get()))
    return t->inScene() ? t->inScene() : t;
  return pending_ ? pending_.get() : running_.get();
}

bool Director::inTransition() const { return dynamic_cast<TransitionScene*>(running_.get()) != nullptr; }

void Director::enter(Ptr<Scene> scene) {
  running_ = std::move(scene);
  events_.setRoot(running_.get());
  auto* transition = dynamic_cast<TransitionScene*>(running_.get());
  events_.setTouchEnabled(transition == nullptr);
  running_->onEnter();
  // For a transition this call comes later, from applyPendingScene(), and goes to its incoming
  // scene.
  if (!transition) running_->onEnterTransitionDidFinish();
}

void Director::applyPendingScene() {
  if (auto* t = dynamic_cast<TransitionScene*>(running_.get()); t && t->isFinished() && !pending_) {
    // Keeps the transition alive past the next line, which drops running_'s hold on it.
    Ptr<TransitionScene> done(t);
    running_ = done->finish();
    done->onExit();
    done->cleanup();
    events_.setRoot(running_.get());
    events_.setTouchEnabled(true);
    if (running_) running_->onEnterTransitionDidFinish();
  }
  if (!pending_) return;
  // Emptied before the callbacks below, so a replaceScene() made by one of them is kept for the
  // next call.
  Ptr<Scene> next = std::exchange(pending_, nullptr);
  Ptr<Scene> old = running_;
  // A transition cut short gives way from its incoming scene, which is already on stage.
  if (auto* t = dynamic_cast<TransitionScene*>(old.get())) {
    Ptr<TransitionScene> cut(t);
    old = cut->finish();
    cut->onExit();
    cut->cleanup();
  }
  // Comes before old->onExit(), since a listener bound to a node hears its cancel only while that
  // node runs.
  events_.cancelAllTouches();
  if (auto* t = dynamic_cast<TransitionScene*>(next.get())) {
    t->setOutScene(old.get());
    return enter(next);
  }
  if (old) {
    old->onExitTransitionDidStart();
    old->onExit();
    old->cleanup();
  }
  enter(next);
}

void Director::step(float dt) {
  MainQueue::instance().drain();
  // Queued functions run even while the animation is stopped; frames, time and scene changes stand
  // still.
  if (!animating_) return;
  ++frames_;
  elapsed_ += dt;
  applyPendingScene();
  if (auto* t = dynamic_cast<TransitionScene*>(running_.get())) t->advance(dt);
  // With a time scale of 0.5, a frame of 0.02 seconds moves actions by 0.01, while transitions and
  // onStep get the full dt.
  actions_.update(dt * scheduler_.timeScale());
  scheduler_.update(dt);
  if (auto* scene = currentScene(); scene && scene->onStep) scene->onStep(dt);
  // Changes asked for since the first call are applied now, ahead of the next draw.
  applyPendingScene();
}

void Director::draw(Renderer& renderer) {
  if (running_) running_->visit(renderer, Mat4(1.f));
}

Director::~Director() {
  // Nodes that die now still reach the managers, so drop the scenes and actions while those are whole.
  pending_ = nullptr;
  running_ = nullptr;
  actions_.clear();
}

// Unlike the destructor, this takes the running scene through onExit() and cleanup(). The frame
// count and elapsed time carry on.
void Director::reset() {
  pending_ = nullptr;
  if (running_) {
    Ptr<Scene> old = std::exchange(running_, nullptr);
    old->onExit();
    old->cleanup();
  }
  events_.setRoot(nullptr);
  events_.removeAll();
  actions_.clear();
  animating_ = true;
  ended_ = false;
}

}  // namespace engine
