/*
 * Drives the scene manager with stub factories and checks which scene runs, which tag it carries
 * and how the current and last types move. Each stub notes its type in one shared list, which
 * shows what was built and in what order. While a change is under way the director runs a
 * transition scene, so tests either wait until it is over or look at it on purpose.
 */
#include <gmock/gmock.h>

#include "Stage.h"
#include "app/SceneManager.h"
#include "render/Transitions.h"

using engine::Director;
using engine::Ptr;
using engine::Scene;

struct Switcher : Stage {
  SceneManager* scenes = SceneManager::getInstance();
  std::vector<int> built;

  void SetUp() override {
    Stage::SetUp();
    for (int type = 0; type <= 12; ++type)
      if (type != LOAD_SCENE)
        scenes->setFactory(SceneType(type), [this, type] {
          built.push_back(type);
          return Scene::create();
        });
  }
  Scene* running() { return Director::instance().runningScene(); }
};

// These are the values before any scene has run. The first run moves COUNTING_SCENE into the last
// type, although no such scene was ever shown.
TEST_F(Switcher, StartsWithHomeAsTheLastAndCountingAsTheCurrentType) {
  EXPECT_EQ(scenes->getLastSceneType(), HOME_SCENE);
  EXPECT_EQ(scenes->getCurrentSceneType(), COUNTING_SCENE);
}

TEST_F(Switcher, EveryTypeRunsItsSceneTaggedWithTheType) {
  scenes->runSceneWithType(HOME_SCENE, 1);
  // The first scene runs at once, without a transition, whatever the number.
  ASSERT_NE(running(), nullptr);
  // typeid looks at the object behind the pointer, so a transition, which is a class derived from
  // Scene, would fail this check.
  EXPECT_EQ(typeid(*running()), typeid(Scene));
  for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 0}) {
    const int before = scenes->getCurrentSceneType();
    scenes->runSceneWithType(SceneType(type), 0);
    // Outlasts the 0.5 s fade. Until then the running scene is the transition and not the tagged
    // one.
    wait(0.6);
    ASSERT_EQ(running()->tag(), type);
    EXPECT_EQ(scenes->getCurrentSceneType(), type);
    EXPECT_EQ(scenes->getLastSceneType(), before);
  }
  // Home was run first and last, and its 0 appears twice: a scene is built anew for each run.
  EXPECT_THAT(built, testing::ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 0));
}

TEST_F(Switcher, TypesOutsideTheTableOnlyLogAWarning) {
  scenes->runSceneWithType(SELECT_MODE_SCENE, 0);
  scenes->runSceneWithType(TOWER_GAME, 0);
  wait(1);
  Scene* before = running();
  // Just past the end of the table, just below its start and far outside. None of them may build a
  // scene or touch the two types.
  for (int type : {13, -1, 1000}) {
    scenes->runSceneWithType(SceneType(type), 0);
    EXPECT_TRUE(logHas("WARNING! Default value when trying to run scene with id " + std::to_string(type)));
  }
  wait(1);
  EXPECT_EQ(running(), before);
  EXPECT_EQ(scenes->getCurrentSceneType(), TOWER_GAME);
  EXPECT_EQ(scenes->getLastSceneType(), SELECT_MODE_SCENE);
  EXPECT_THAT(built, testing::ElementsAre(1, 10));

  // Back to the scene before the tower game, with the fade.
  scenes->returnToLastScene();
  wait(0.1);
  EXPECT_NE(dynamic_cast<engine::FadeTransition*>(running()), nullptr);
  EXPECT_EQ(scenes->getCurrentSceneType(), SELECT_MODE_SCENE);
  EXPECT_EQ(scenes->getLastSceneType(), TOWER_GAME);
}

// Covers both ways to get no scene: a factory that returns null and no factory at all. The types
// may only change once there is a scene to run, or going back would lead to one that was never
// shown.
TEST_F(Switcher, ASceneThatIsNotBuiltLeavesTheRunningSceneAndBothTypes) {
  scenes->runSceneWithType(SELECT_MODE_SCENE, 0);
  Scene* menu = running();
  scenes->setFactory(CHICKEN_SCENE, [] { return Ptr<Scene>(); });  // a set-up that fails
  scenes->setFactory(TOWER_GAME, nullptr);                         // an activity not built yet
  scenes->runSceneWithType(CHICKEN_SCENE, 0);
  scenes->runSceneWithType(TOWER_GAME, 0);
  wait(1);
  EXPECT_EQ(running(), menu);
  EXPECT_EQ(running()->tag(), SELECT_MODE_SCENE);
  EXPECT_EQ(scenes->getCurrentSceneType(), SELECT_MODE_SCENE);
  EXPECT_EQ(scenes->getLastSceneType(), COUNTING_SCENE);
}

struct Transitions : Switcher, testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(Transitions, EachNumberHasItsTransitionAndOthersFade) {
  const auto [number, kind] = GetParam();
  // The first scene appears without a transition, so one has to be running before the number can
  // take effect.
  scenes->runSceneWithType(HOME_SCENE, 0);
  scenes->runSceneWithType(SELECT_MODE_SCENE, number);
  frame();
  Scene* shown = running();
  const std::string name = kind;
  if (name == "fade") {
    auto* fade = dynamic_cast<engine::FadeTransition*>(shown);
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->duration(), 0.5f);
    // With the frame above this makes about 0.47 s, still inside the 0.5 s fade. The next 0.1 s
    // ends it.
    wait(0.45);
    EXPECT_TRUE(Director::instance().inTransition());
    wait(0.1);
  } else {
    auto* slide = dynamic_cast<engine::SlideInTransition*>(shown);
    ASSERT_NE(slide, nullptr);
    EXPECT_FLOAT_EQ(slide->duration(), 0.6f);
    // The incoming scene starts off the screen on the side it comes from.
    wait(0.1);
    const float x = slide->inScene()->position().x;
    EXPECT_TRUE(name == "right" ? x > 0 : x < 0) << x;
    // A frame, 0.1 s and 0.55 s together pass the slide's 0.6 s.
    wait(0.55);
  }
  EXPECT_FALSE(Director::instance().inTransition());
  EXPECT_EQ(running()->tag(), SELECT_MODE_SCENE);
}

INSTANTIATE_TEST_SUITE_P(Numbers, Transitions,
                         testing::Values(std::pair{0, "fade"}, std::pair{1, "right"}, std::pair{2, "left"},
                                         std::pair{3, "fade"}, std::pair{-4, "fade"}),
                         [](const testing::TestParamInfo<std::pair<int, const char*>>& info) {
                           // Test names may hold only letters, digits and underscores, so the sign
                           // is spelt out: -4 gives "Minus4Givesfade".
                           const int n = info.param.first;
                           return (n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n)) + "Gives" +
                                  info.param.second;
                         });
