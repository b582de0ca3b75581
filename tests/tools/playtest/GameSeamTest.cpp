// The game's side of the seam: a strong createApplication() here replaces the engine's demo, as the game's will.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Application.h"
#include "app/Host.h"
#include "playtest/Playtest.h"
#include "render/Transitions.h"
#include "scene/Director.h"

namespace {

using playtest::Json;
using playtest::Playtest;
using ::testing::ElementsAre;

class QuizLayer : public engine::Node {};
class HomeLayer : public engine::Node {};

engine::Ptr<engine::Scene> sceneWith(engine::Ptr<engine::Node> layer) {
  auto scene = engine::Scene::create();
  scene->addChild(engine::make<engine::Node>());  // an engine node first: the game's layer names the scene
  scene->addChild(layer);
  return scene;
}

// Any touch starts a one-second fade to the home scene; the back key opens a link and ends the game.
class SeamApplication : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override {
    auto& director = engine::Director::instance();
    director.runWithScene(sceneWith(engine::make<QuizLayer>()));
    auto touch = engine::TouchListener::create();
    touch->onBegan = [](engine::Touch&) { return true; };
    touch->onEnded = [](engine::Touch&) {
      engine::Host::instance().logScreen("home", "HomeLayer");
      engine::Director::instance().replaceScene(
          engine::FadeTransition::create(1, sceneWith(engine::make<HomeLayer>())));
    };
    director.events().addListener(touch, 1);
    auto keys = engine::KeyboardListener::create();
    keys->onPressed = [](engine::Key) {
      engine::Host::instance().openUrl("https://example.org/more");
      engine::Director::instance().end();
    };
    director.events().addListener(keys, 1);
    return true;
  }
};

TEST(GameSeam, TheGamesApplicationRunsAndItsLayersNameTheScenes) {
  Playtest game;
  ASSERT_TRUE(game.ready()) << game.failure();
  EXPECT_EQ(game.scene(), "QuizLayer");
  game.tap(100, 100);
  game.wait(0.2);
  EXPECT_EQ(game.scene(), "HomeLayer");  // the incoming scene, while the fade runs
  EXPECT_TRUE(engine::Director::instance().inTransition());
  game.wait(1);
  EXPECT_FALSE(engine::Director::instance().inTransition());
  EXPECT_EQ(game.scene(), "HomeLayer");
  game.back();
  EXPECT_THAT(game.events(), ElementsAre(Json{{"screen", "home"}, {"class", "HomeLayer"}},
                                         Json{{"url", "https://example.org/more"}}, Json{{"quit", true}}));
}

}  // namespace

std::unique_ptr<engine::Application> engine::createApplication() { return std::make_unique<SeamApplication>(); }
