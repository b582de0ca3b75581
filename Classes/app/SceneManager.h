#pragma once

#include <functional>
#include <map>

#include "app/SceneType.h"
#include "core/Ref.h"
#include "scene/Scene.h"

// The one way from screen to screen: builds the scene of a type, tags it, remembers the current and the
// previous type and hands it to the director, with a transition once a scene is running.
// Transitions: 0 fade through black 0.5 s, 1 slide in from the right 0.6 s, 2 slide in from the left 0.6 s;
// any other number fades.
class SceneManager {
 public:
  // Builds a scene and runs its set-up; an empty result means it could not be built.
  using Factory = std::function<engine::Ptr<engine::Scene>()>;

  static SceneManager* getInstance();

  // The application object hands over how each screen is built, so that no screen includes another.
  // The loading scene's factory is there from the start.
  void setFactory(SceneType type, Factory factory);
  bool hasFactory(SceneType type) const;

  void runSceneWithType(SceneType type, int transition);
  void returnToLastScene();
  int getCurrentSceneType() const { return currentSceneType; }
  int getLastSceneType() const { return lastSceneType; }

 private:
  SceneManager();
  engine::Ptr<engine::Scene> build(SceneType type) const;

  int lastSceneType = HOME_SCENE;
  int currentSceneType = COUNTING_SCENE;
  std::map<int, Factory> factories;
};
