/*
 * Connects the engine's life-cycle hooks to the game. createApplication() gives the engine its
 * application object, whose launch hook sets the frame rate, starts the services, fills the scene
 * manager's table of factories and then asks that manager for the loading scene. The background
 * and foreground hooks are a pair: what one halts in the director and the audio player, the other
 * starts again.
 */
#include "GameApplication.h"

#include "app/SceneManager.h"
#include "audio/AudioPlayer.h"
#include "core/Log.h"
#include "digits/MenuChooseNumberScene.h"
#include "farm/ChickenScene.h"
#include "home/HomeScene.h"
#include "home/SelectModeScene.h"
#include "minigames/CountingScene.h"
#include "minigames/NumberPuzzle.h"
#include "minigames/NumberScene.h"
#include "minigames/SelectAnswerScene.h"
#include "minigames/SelectPuzzleNumbersScene.h"
#include "minigames/TowerGame.h"
#include "pictures/MenuNumberGame.h"
#include "pictures/NumberTracing.h"
#include "scene/Director.h"
#include "services/Services.h"

using engine::Director;

namespace {

// In seconds: 1/60 is about 16.7 ms a frame.
constexpr float kFrameInterval = 1.0f / 60;

}  // namespace

void GameApplication::initGLContextAttrs() {
  engine::GLContextAttrs attrs;
  attrs.red = attrs.green = attrs.blue = attrs.alpha = 8;
  attrs.depth = 24;
  attrs.stencil = 8;
  attrs.samples = 0;
  setGLContextAttrs(attrs);
}

// Passes only the address of each createScene, so no scene is built here. A new scene type needs
// its own line.
void GameApplication::registerScenes() {
  SceneManager* scenes = SceneManager::getInstance();
  scenes->setFactory(HOME_SCENE, &HomeScene::createScene);
  scenes->setFactory(SELECT_MODE_SCENE, &SelectModeScene::createScene);
  scenes->setFactory(MENU_CHOOSE_NUMBER_SCENE, &MenuChooseNumberScene::createScene);
  scenes->setFactory(MENU_NUMBER_GAME, &MenuNumberGame::createScene);
  scenes->setFactory(NUMBER_TRACING, &NumberTracing::createScene);
  scenes->setFactory(NUMBER_SCENE, &NumberScene::createScene);
  scenes->setFactory(TOWER_GAME, &TowerGame::createScene);
  scenes->setFactory(COUNTING_SCENE, &CountingScene::createScene);
  scenes->setFactory(NUMBER_PUZZLE, &NumberPuzzle::createScene);
  scenes->setFactory(SELECT_PUZZLE_NUMBERS_SCENE, &SelectPuzzleNumbersScene::createScene);
  scenes->setFactory(SELECT_ANSWER_SCENE, &SelectAnswerScene::createScene);
  scenes->setFactory(CHICKEN_SCENE, &ChickenScene::createScene);
}

bool GameApplication::applicationDidFinishLaunching() {
  // The shell has made the window and its view; the game lays itself out from the visible size, with no design
  // resolution.
  Director::instance().setFrameInterval(kFrameInterval);
  // A failed start is only logged; the launch goes on, so the game must stay playable without
  // these services.
  if (!services::start()) engine::log::printf("The advertising and analytics services did not start");
  // Comes before the first scene runs, so that the factories are in place for any switch that
  // scene makes.
  registerScenes();
  SceneManager::getInstance()->runSceneWithType(LOAD_SCENE, 0);
  return true;
}

void GameApplication::applicationDidEnterBackground() {
  Director::instance().stopAnimation();
  engine::AudioPlayer::instance().pauseAll();
}

void GameApplication::applicationWillEnterForeground() {
  Director::instance().startAnimation();
  engine::AudioPlayer::instance().resumeAll();
}

std::unique_ptr<engine::Application> engine::createApplication() {
  engine::log::printf("Number: creating the application object");
  return std::make_unique<GameApplication>();
}
