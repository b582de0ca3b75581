#pragma once

#include "scene/Node.h"

namespace engine {

// The root of what is on screen: its content is the whole visible area.
class Scene : public Node {
 public:
  static Ptr<Scene> create();
  Scene();
  // Extra per-frame work of the scene, run after the schedules (physics stepping uses it).
  std::function<void(float)> onStep;
};

// Shows one scene giving way to another over a duration. The incoming scene enters at the start; the outgoing
// one exits at the end, when the incoming one takes over as the running scene.
class TransitionScene : public Scene {
 public:
  float duration() const { return duration_; }
  Scene* inScene() const { return in_.get(); }
  Scene* outScene() const { return out_.get(); }
  // 0 at the start, 1 at the end.
  float progress() const;
  bool isFinished() const { return elapsed_ >= duration_; }

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void visit(Renderer& renderer, const Mat4& parentTransform, bool parentVisible = true) override;
  void collectInDrawOrder(std::vector<Node*>& out) override;

  // Director's side: who leaves, time passing, and the hand-over.
  void setOutScene(Scene* out) { out_ = out; }
  void advance(float dt);
  Ptr<Scene> finish();

 protected:
  TransitionScene(float duration, Ptr<Scene> in);
  // Lays out both scenes for the progress p (0..1).
  virtual void place(float) {}
  // Draws the two scenes at the current progress; by default the outgoing one, then the incoming one.
  virtual void drawScenes(Renderer& renderer, const Mat4& transform);
  void restoreScenes();

 private:
  float duration_;
  float elapsed_ = 0;
  Ptr<Scene> in_, out_;
  bool outExited_ = false;
};

}  // namespace engine
