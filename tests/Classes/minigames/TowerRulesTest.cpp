// The tower game's rules that a playthrough cannot pin down: what counts as a landing, which block can lose the
// game, the stars and buttons of the end board, and where each way out leads.
#include "TowerStage.h"
#include "physics/PhysicsBody.h"
#include "render/Sprite.h"

using testing::IsEmpty;
using towerstage::centre;
using towerstage::running;
using TowerStage = towerstage::Stage;

namespace {

struct TowerRules : TowerStage {
  TowerGame* tower = nullptr;

  void SetUp() override {
    TowerStage::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    tower = open(1);
    ASSERT_NE(tower, nullptr);
  }
  // Stacks n blocks by touch, each over the top of the tower.
  void stack(int n) {
    for (int k = tower->landedCount + 1; k <= n; ++k) {
      dropAt(tower, topX(tower), ufoStep(tower));
      ASSERT_TRUE(game->waitUntil([&] { return tower->landedCount == k; })) << "block " << k;
    }
  }
};

// The touch is not even claimed while the first half second runs, nor while a block falls.
TEST_F(TowerStage, NoDropBeforeTheWaitEndsNorDuringAFall) {
  Lib::index_bg_tower = 1;
  SceneManager::getInstance()->runSceneWithType(TOWER_GAME, 0);
  ASSERT_TRUE(game->waitUntil([&] { return running() != nullptr; }));
  TowerGame* tower = running();
  engine::Touch touch;
  EXPECT_FALSE(tower->onTouchBegan(touch));
  EXPECT_TRUE(tower->droppedBlocks.empty());
  ASSERT_TRUE(game->waitUntil([&] { return tower->readyToDrop; }, 1));
  EXPECT_TRUE(tower->onTouchBegan(touch));
  EXPECT_FALSE(tower->onTouchBegan(touch));
  EXPECT_EQ(tower->droppedBlocks.size(), 1u);
}

// Fault mended: a landing is the newest block meeting the base or another block, whichever shape comes first,
// while its drop is pending and the game goes on. A nudge between older blocks, or the floor strip, counts nothing.
TEST_F(TowerRules, ALandingIsTheNewestBlockMeetingTheTower) {
  stack(2);
  auto newest = engine::Sprite::create("images/tower.png");
  newest->setTag(TowerGame::kBlockTag);
  tower->droppedBlocks.push_back(newest);
  engine::Node* base = tower->baseBlock.get();
  engine::Node* older = tower->droppedBlocks[1].get();
  engine::Node* oldest = tower->droppedBlocks[0].get();
  engine::Node* sensor = tower->floorSensor.get();
  engine::Node* fresh = newest.get();

  struct Case {
    const char* what;
    engine::Node *a, *b;
    bool over, pending, counts;
  };
  const Case cases[] = {
      {"newest on the base", fresh, base, false, true, true},
      {"the base, then the newest", base, fresh, false, true, true},
      {"newest on a block", fresh, older, false, true, true},
      {"a block, then the newest", older, fresh, false, true, true},
      {"two older blocks", oldest, older, false, true, false},
      {"an older block on the base", base, oldest, false, true, false},
      {"newest on the floor strip", fresh, sensor, false, true, false},
      {"the floor strip, then the newest", sensor, fresh, false, true, false},
      {"after the landing", fresh, older, false, false, false},
      {"after the game ended", fresh, older, true, true, false},
  };
  for (const Case& c : cases) {
    tower->isOver = c.over;
    tower->dropPending = c.pending;
    EXPECT_EQ(tower->isLanding(c.a, c.b), c.counts) << c.what;
  }
}

TEST_F(TowerRules, OnlyTheNewestBlockOnTheFloorStripLoses) {
  stack(2);
  // On the strip, beside the tower.
  const engine::Vec2 strip = tower->floorSensor->position() + engine::Vec2(500, 0);
  tower->droppedBlocks.front()->setPosition(strip);
  game->wait(0.1);
  EXPECT_FALSE(tower->isOver) << "an older block fell";
  tower->droppedBlocks.back()->setPosition(strip);
  game->wait(0.1);
  EXPECT_TRUE(tower->isOver);
  EXPECT_FALSE(tower->isCompleted);
  // The strip pushes nothing: the block falls on through it.
  const float below = tower->floorSensor->position().y - tower->floorSensor->boundingBox().size.height;
  EXPECT_TRUE(game->waitUntil([&] { return tower->droppedBlocks.back()->position().y < below; }, 1));
}

TEST_F(TowerRules, TheBoardShowsStarsAndOneButtonByResult) {
  struct Case {
    int landed;
    bool won;
    int stars;
  };
  const Case cases[] = {{0, false, 1}, {19, false, 1}, {20, false, 2}, {29, false, 2}, {30, true, 3}};
  for (const Case& c : cases) {
    tower->landedCount = c.landed;
    tower->isCompleted = c.won;
    auto board = PopupDoneTowerGame::create();
    tower->addChild(board.get(), tower->zPopup);
    game->frame();
    const int lit = int(board->starLit1 != nullptr) + int(board->starLit2 != nullptr) + int(board->starLit3 != nullptr);
    EXPECT_EQ(lit, c.stars) << c.landed << " blocks";
    EXPECT_EQ(board->nextButton != nullptr, c.won) << c.landed << " blocks";
    EXPECT_EQ(board->replayButton != nullptr, !c.won) << c.landed << " blocks";
    board->removeFromParent();
  }
}

TEST_F(TowerRules, TheBoardTakesEveryTouch) {
  stack(1);
  auto board = PopupDoneTowerGame::create();
  tower->addChild(board.get(), tower->zPopup);
  tower->isOver = false;  // a drop would be taken, were the board not there
  tower->readyToDrop = true;
  tapSky();
  EXPECT_EQ(tower->droppedBlocks.size(), 1u);
  const engine::Vec2 home = centre(tower->homeButton.get());
  game->tap(home.x, home.y);
  game->wait(0.5);
  EXPECT_EQ(running(), tower) << "the home button under the board took the tap";
}

struct WayOut {
  const char* what;
  void (TowerGame::*action)();
  int themeBefore, themeAfter;
  int scene;
};

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.what; }

struct TowerWaysOut : TowerStage, testing::WithParamInterface<WayOut> {};

TEST_P(TowerWaysOut, LeadWhereTheyShould) {
  const WayOut& w = GetParam();
  TowerGame* tower = open(w.themeBefore);
  ASSERT_NE(tower, nullptr);
  (tower->*w.action)();
  (tower->*w.action)();  // a second choice changes nothing
  EXPECT_EQ(Lib::index_bg_tower, w.themeAfter);
  EXPECT_FALSE(tower->canLeave);
  ASSERT_TRUE(game->waitUntil(
      [&] { return SceneManager::getInstance()->getCurrentSceneType() == w.scene && running() != tower; }));
  if (w.scene == TOWER_GAME) {
    ASSERT_NE(waitForGame(tower), nullptr);
  }
  const auto sounds = game->sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sounds/click.mp3"), 1);
  EXPECT_THAT(missing(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Tower, TowerWaysOut,
                         testing::Values(WayOut{"home", &TowerGame::goToHome, 2, 2, SELECT_MODE_SCENE},
                                         WayOut{"replay after theme 2", &TowerGame::replayGame, 2, 1, TOWER_GAME},
                                         WayOut{"next after theme 1", &TowerGame::nextGame, 1, 2, TOWER_GAME},
                                         WayOut{"next after theme 2", &TowerGame::nextGame, 2, 1, TOWER_GAME}),
                         [](const testing::TestParamInfo<WayOut>& info) {
                           return std::string("Case") + std::to_string(info.index);
                         });

}  // namespace
