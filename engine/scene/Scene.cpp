/*
 * Runs a change of scenes as a scene of its own, holding the outgoing and incoming scenes outside
 * its child list, so it must forward drawing and stage events to them itself. onEnter starts the
 * incoming scene, advance moves the clock and calls place, and finish retires the outgoing scene
 * and returns the incoming one. setOutScene has to come before onEnter for the outgoing scene to
 * hear of the start.
 */
#include "scene/Scene.h"

#include <algorithm>

#include "scene/Director.h"

namespace engine {

Ptr<Scene> Scene::create() { return make<Scene>(); }

Scene::Scene() { setContentSize(Director::instance().visibleSize()); }

TransitionScene::TransitionScene(float duration, Ptr<Scene> in) : duration_(std::max(duration, 0.f)), in_(in) {}

// Zero duration counts as complete, which also avoids dividing by zero; 0.5 of 2 seconds gives
// 0.25.
float TransitionScene::progress() const { return duration_ <= 0 ? 1.f : std::min(elapsed_ / duration_, 1.f); }

void TransitionScene::onEnter() {
  Scene::onEnter();
  place(0);
  if (out_) out_->onExitTransitionDidStart();
  if (in_) in_->onEnter();
}

void TransitionScene::advance(float dt) {
  elapsed_ += dt;
  place(progress());
}

// Lets the outgoing scene go and hands back the incoming one, which stays on stage.
Ptr<Scene> TransitionScene::finish() {
  restoreScenes();
  if (out_ && !outExited_) {
    outExited_ = true;
    out_->onExit();
    out_->cleanup();
  }
  out_ = nullptr;
  // Emptying in_ keeps a later onExit or cleanup from stopping the scene that was handed over.
  return std::exchange(in_, nullptr);
}

void TransitionScene::onExit() {
  Scene::onExit();
  // Replaced before it finished: both scenes leave with it.
  for (auto* s : {out_.get(), in_.get()})
    if (s && s->isRunning()) s->onExit();
}

void TransitionScene::cleanup() {
  Scene::cleanup();
  for (auto* s : {out_.get(), in_.get()})
    if (s) s->cleanup();
  out_ = in_ = nullptr;
}

void TransitionScene::restoreScenes() {
  for (auto* s : {out_.get(), in_.get()})
    if (s) {
      s->setPosition(0, 0);
      s->setScale(1);
      s->setRotation(0);
    }
}

void TransitionScene::visit(Renderer& renderer, const Mat4& parentTransform, bool parentVisible) {
  if (!parentVisible) return;
  drawScenes(renderer, parentTransform);
  Scene::visit(renderer, parentTransform, parentVisible);
}

void TransitionScene::drawScenes(Renderer& renderer, const Mat4& transform) {
  if (out_) out_->visit(renderer, transform);
  if (in_) in_->visit(renderer, transform);
}

void TransitionScene::collectInDrawOrder(std::vector<Node*>& out) {
  if (out_) out_->collectInDrawOrder(out);
  if (in_) in_->collectInDrawOrder(out);
  Scene::collectInDrawOrder(out);
}

}  // namespace engine
