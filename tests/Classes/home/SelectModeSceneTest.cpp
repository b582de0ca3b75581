/*
 * Tests how the activity menu answers tiles, the home button and the back key. The fixture
 * registers factories that note which scene type was asked for and return an empty scene, so a
 * test sees where a tile leads without building the real activity. SetUp waits until the tiles
 * have flown in, because taps go to where they stand. The back-key tests depend on exact waits.
 */
#include <gmock/gmock.h>

#include <map>

#include "HomeFixture.h"
#include "app/SceneManager.h"
#include "home/SelectModeScene.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct Menu : HomeFixture {
  SelectModeScene* menu = nullptr;
  // The scene types asked for, in order, so that a test can also tell that a second request was
  // not made.
  std::vector<SceneType> built;

  void SetUp() override {
    HomeFixture::SetUp();
    auto* scenes = SceneManager::getInstance();
    for (SceneType type : {HOME_SCENE, TOWER_GAME, NUMBER_PUZZLE, MENU_CHOOSE_NUMBER_SCENE})
      scenes->setFactory(type, [this, type] {
        built.push_back(type);
        return engine::Scene::create();
      });
    // Leaves this type without a factory on purpose: the tile for it leads to no scene, which one
    // of the tests needs.
    scenes->setFactory(CHICKEN_SCENE, nullptr);
    show(SelectModeScene::createScene());
    menu = layer<SelectModeScene>();
    ASSERT_TRUE(menu);
    wait(0.6);
  }
  // Sends a full press and release, then runs a frame so that the menu's response is visible to
  // the checks.
  void back() {
    auto& events = engine::Director::instance().events();
    events.dispatchKey(engine::Key::Back, true);
    events.dispatchKey(engine::Key::Back, false);
    frame();
  }
  // One hint may consist of several nodes with this picture, so tests compare with the count after
  // a single press and don't assume 1.
  size_t hints() const { return made(menu, "doubleClick.png").size(); }
};

TEST_F(Menu, TheBackKeyTwiceWithinAThirdOfASecondEndsTheApp) {
  back();
  EXPECT_GT(hints(), 0u);
  EXPECT_FALSE(engine::Director::instance().hasEnded());
  const size_t oneHint = hints();
  // 0.35 seconds is just over the limit, but the first hint is still showing, hence twice the
  // nodes afterwards.
  wait(0.35);
  back();  // too late: a second hint, no end
  EXPECT_EQ(hints(), 2 * oneHint);
  EXPECT_FALSE(engine::Director::instance().hasEnded());
  wait(0.1);
  // The limit runs from the latest press: this one comes 0.1 seconds after the second, though
  // about 0.45 after the first.
  back();
  EXPECT_TRUE(engine::Director::instance().hasEnded());
}

TEST_F(Menu, TheHintFadesAwayAfterTwoAndAHalfSeconds) {
  back();
  wait(2.4);
  EXPECT_GT(hints(), 0u);
  wait(0.2);
  EXPECT_EQ(hints(), 0u);
}

TEST_F(Menu, ATileActsWhereverTheFingerIsLifted) {
  down(centre(menu->tile(5)));
  // Touching the tile alone builds nothing; the scene is asked for on release, even with the
  // finger far from the tile.
  EXPECT_THAT(built, IsEmpty());
  up({1, 1});
  EXPECT_THAT(built, ElementsAre(NUMBER_PUZZLE));
  EXPECT_TRUE(engine::KeyValueStore::instance().getBool("HIsShowHelp"));
}

TEST_F(Menu, ASecondTileDuringTheFadeIsIgnored) {
  tap(menu->tile(0));
  // The first tile's fade is still running here, so the menu must drop the second tap and not
  // queue it.
  wait(0.1);
  tap(menu->tile(1));
  EXPECT_THAT(built, ElementsAre(TOWER_GAME));
}

TEST_F(Menu, AnActivityThatIsNotBuiltLeavesTheMenuAnswering) {
  tap(menu->tile(2));  // the farm has no scene here
  wait(0.6);
  // The menu must stay the running scene and clear its busy state, or the following tap would be
  // ignored.
  EXPECT_EQ(layer<SelectModeScene>(), menu);
  EXPECT_FALSE(menu->busy());
  tap(menu->tile(1));
  EXPECT_THAT(built, ElementsAre(MENU_CHOOSE_NUMBER_SCENE));
}

TEST_F(Menu, TheHomeButtonReturnsToTheTitleScreen) {
  auto homes = made(menu, "home3.png");
  ASSERT_FALSE(homes.empty());
  tap(homes[0]);
  EXPECT_THAT(built, ElementsAre(HOME_SCENE));
}

}  // namespace
