/*
 * Switches screens by looking up a factory by type, building the scene and passing it to the
 * director. The current and previous types change only after a scene has been built, so an unknown
 * type or a failed build leaves the state as it was. A factory has to be registered before its
 * type is first requested.
 */
#include "app/SceneManager.h"

#include "app/LoadScene.h"
#include "core/Log.h"
#include "render/Transitions.h"
#include "scene/Director.h"

using engine::Director;
using engine::Ptr;
using engine::Scene;

namespace {

constexpr unsigned kSceneTypeCount = 13;
constexpr float kFadeSeconds = 0.5f;
constexpr float kSlideSeconds = 0.6f;

Ptr<Scene> withTransition(Ptr<Scene> scene, int transition) {
  switch (transition) {
    case 1:
      return engine::SlideInTransition::fromRight(kSlideSeconds, scene);
    case 2:
      return engine::SlideInTransition::fromLeft(kSlideSeconds, scene);
    default:
      // 0, and any number no caller should pass: the fade.
      return engine::FadeTransition::create(kFadeSeconds, scene);
  }
}

}  // namespace

SceneManager* SceneManager::getInstance() {
  static SceneManager* instance = new SceneManager();
  return instance;
}

SceneManager::SceneManager() { factories[LOAD_SCENE] = &LoadScene::createScene; }

void SceneManager::setFactory(SceneType type, Factory factory) { factories[type] = std::move(factory); }

bool SceneManager::hasFactory(SceneType type) const {
  auto found = factories.find(type);
  return found != factories.end() && found->second;
}

Ptr<Scene> SceneManager::build(SceneType type) const {
  auto found = factories.find(type);
  if (found == factories.end() || !found->second) {
    engine::log::printf("No scene is built for id %d yet", int(type));
    return nullptr;
  }
  return found->second();
}

void SceneManager::runSceneWithType(SceneType type, int transition) {
  // The unsigned cast turns negative ids into huge ones, so one comparison rejects both -1 and 13.
  if (unsigned(type) >= kSceneTypeCount) {
    engine::log::printf("WARNING! Default value when trying to run scene with id %d", int(type));
    return;
  }
  Ptr<Scene> scene = build(type);
  if (!scene) return;
  scene->setTag(type);
  lastSceneType = currentSceneType;
  currentSceneType = type;
  auto& director = Director::instance();
  // With nothing running there is no scene to move away from, so the first one starts without a
  // transition.
  if (!director.runningScene()) {
    director.runWithScene(scene);
    return;
  }
  director.replaceScene(withTransition(scene, transition));
}

// This also swaps the two remembered types: with current 4 and last 1, the call leaves current 1
// and last 4, so a second call goes back to 4.
void SceneManager::returnToLastScene() { runSceneWithType(SceneType(lastSceneType), 0); }
