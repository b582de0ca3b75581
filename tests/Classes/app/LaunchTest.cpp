/*
 * Starts the whole game through the Playtest harness and checks the launch from outside: the
 * loading scene gives way to the title screen, and the director's animation stops and resumes with
 * the app. Both tests assert first that the game came up, since later checks mean nothing without
 * it.
 */
#include <gmock/gmock.h>

#include "app/SceneManager.h"
#include "playtest/Playtest.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"

using playtest::Playtest;

TEST(Launch, TheLoadingSceneSettlesTheLanguageAndHandsOverToTheTitleScreen) {
  auto options = Playtest::options();
  options.language = "pt";
  Playtest game(options);
  ASSERT_TRUE(game.ready()) << game.failure();
  EXPECT_EQ(game.scene(), "LoadScene");
  // The device's "pt" is stored in its mapped form as soon as the game is ready, before any
  // waiting.
  EXPECT_EQ(engine::KeyValueStore::instance().getString("GMLanguage"), "Pt");

  ASSERT_TRUE(game.waitUntil([&] { return game.scene() != "LoadScene"; }, 5));
  // Five steps a couple of frames apart, then the 1.5 s of the bar's exit.
  EXPECT_GE(game.time(), 1.5);
  EXPECT_LE(game.time(), 1.8);
  EXPECT_EQ(game.scene(), "HomeScene");
  EXPECT_EQ(SceneManager::getInstance()->getCurrentSceneType(), HOME_SCENE);
  EXPECT_EQ(SceneManager::getInstance()->getLastSceneType(), LOAD_SCENE);
}

TEST(Launch, TheAnimationStopsInTheBackgroundAndGoesOnInTheForeground) {
  Playtest game;
  ASSERT_TRUE(game.ready()) << game.failure();
  game.wait(0.5);
  game.background();
  EXPECT_FALSE(engine::Director::instance().isAnimating());
  game.foreground();
  EXPECT_TRUE(engine::Director::instance().isAnimating());
}
