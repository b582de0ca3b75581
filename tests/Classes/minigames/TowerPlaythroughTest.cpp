// The tower game played by touch in the whole game with its baked art: thirty blocks stacked and counted aloud in
// each theme, the end board's next button taking the other theme; and a tower lost to a block dropped far from it,
// whose board replays theme 1. Nothing asked for is missing.
#include "TowerStage.h"
#include "app/GameManager.h"

using testing::Contains;
using testing::IsEmpty;
using testing::Not;
using towerstage::centre;
using towerstage::running;
using TowerStage = towerstage::Stage;

namespace {

struct TowerWon : TowerStage, testing::WithParamInterface<int> {};

TEST_P(TowerWon, ThirtyBlocksCountedAloud) {
  const int theme = GetParam();
  TowerGame* tower = open(theme);
  ASSERT_NE(tower, nullptr);
  const float s = Lib::scale_of_sprite;
  const TowerGame::Theme& row = TowerGame::themeOf(theme);
  EXPECT_FLOAT_EQ(tower->crossTime, row.crossTimes[0] * tower->aspectFactor);
  shot(fmt::format("theme{}-0-start", theme));

  float firstOnScreen = 0;
  for (int n = 1; n <= TowerGame::kBlocksToWin; ++n) {
    dropAt(tower, topX(tower), ufoStep(tower));
    ASSERT_EQ(int(tower->droppedBlocks.size()), n);
    tapSky();  // during the fall: refused
    ASSERT_EQ(int(tower->droppedBlocks.size()), n) << "a second block fell during the fall";
    if (n == 3) shot(fmt::format("theme{}-1-falling", theme));
    if (n == 5)  // a film of the fall, the landing and the count
      for (int f = 0; f < 8; ++f) {
        game->wait(0.09);
        shot(fmt::format("theme{}-film-{}", theme, f));
      }
    ASSERT_TRUE(game->waitUntil([&] { return tower->landedCount == n || tower->isOver; })) << "block " << n;
    ASSERT_EQ(tower->landedCount, n) << "block " << n << " was lost";
    ASSERT_FALSE(tower->isOver && n < TowerGame::kBlocksToWin) << "lost at block " << n;
    EXPECT_EQ(voices().back(), fmt::format("number/En/{}.mp3", n));
    const int pace = n < 10 ? 0 : n < 20 ? 1 : 2;
    EXPECT_FLOAT_EQ(tower->crossTime, row.crossTimes[pace] * tower->aspectFactor) << "after block " << n;
    if (n == 12) shot(fmt::format("theme{}-2-count", theme));
    game->wait(0.6);  // the view has climbed
    const float onScreen = centre(tower->droppedBlocks.back().get()).y;
    if (n == 1) firstOnScreen = onScreen;
    EXPECT_NEAR(onScreen, firstOnScreen, 3) << "the view fell behind the tower at block " << n;
    if (n == 20) shot(fmt::format("theme{}-3-twenty", theme));
  }
  // The still part of the tower stands exactly a block apart.
  for (size_t i = 3; i + 1 < tower->droppedBlocks.size(); ++i)
    EXPECT_NEAR(tower->droppedBlocks[i]->position().y - tower->droppedBlocks[i - 1]->position().y,
                TowerGame::kBlockStep * s, 1)
        << "blocks " << i << " and " << i + 1;
  EXPECT_TRUE(tower->isCompleted);
  EXPECT_THAT(game->sounds(), Contains("sounds/win_game.mp3"));
  EXPECT_THAT(game->sounds(), Not(Contains("sounds/lose_game.mp3")));
  std::vector<std::string> counted;
  for (int n = 1; n <= TowerGame::kBlocksToWin; ++n) counted.push_back(fmt::format("number/En/{}.mp3", n));
  EXPECT_EQ(voices(), counted);

  tapSky();
  EXPECT_EQ(int(tower->droppedBlocks.size()), TowerGame::kBlocksToWin) << "a drop after the win";
  ASSERT_TRUE(game->waitUntil([&] { return tower->popup != nullptr; }));
  game->wait(2);
  shot(fmt::format("theme{}-4-won", theme));
  PopupDoneTowerGame* board = tower->popup.get();
  EXPECT_TRUE(board->starLit1 && board->starLit2 && board->starLit3);
  EXPECT_EQ(board->replayButton, nullptr);
  ASSERT_NE(board->nextButton, nullptr);

  const engine::Vec2 next = centre(board->nextButton.get());
  game->tap(next.x, next.y);
  TowerGame* other = waitForGame(tower);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, tower);
  EXPECT_EQ(Lib::index_bg_tower, theme == 1 ? 2 : 1);
  shot(fmt::format("theme{}-5-next", theme));
  EXPECT_THAT(missing(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(BothThemes, TowerWon, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) { return "Theme" + std::to_string(info.param); });

// Also counted in the language chosen on the title screen.
TEST_F(TowerStage, ABlockDroppedFarFromTheTowerLosesAndReplaysThemeOne) {
  GameManager::getInstance()->setLanguage("Fr");
  TowerGame* tower = open(2);
  ASSERT_NE(tower, nullptr);
  for (int n = 1; n <= 2; ++n) {
    dropAt(tower, topX(tower), ufoStep(tower));
    ASSERT_TRUE(game->waitUntil([&] { return tower->landedCount == n; })) << "block " << n;
    EXPECT_EQ(voices().back(), fmt::format("number/Fr/{}.mp3", n));
  }
  // As far from the top as the saucer goes: the block misses, or catches the edge and tips off.
  const float half = tower->ufo->contentSize().width * Lib::scale_of_sprite / 2, top = topX(tower);
  const float farthest = std::max(top - half, engine::Director::instance().visibleSize().width - half - top);
  dropAt(tower, top, farthest - ufoStep(tower), true);
  game->wait(0.3);
  shot("lost-1-falling");
  ASSERT_TRUE(game->waitUntil([&] { return tower->isOver; }));
  EXPECT_FALSE(tower->isCompleted);
  const int landed = tower->landedCount;
  EXPECT_LE(landed, 3);
  EXPECT_THAT(game->sounds(), Contains("sounds/end_game.mp3"));
  EXPECT_EQ(int(voices().size()), landed);
  tapSky();
  EXPECT_EQ(tower->droppedBlocks.size(), 3u) << "a drop after the loss";

  ASSERT_TRUE(game->waitUntil([&] { return tower->popup != nullptr; }));
  EXPECT_THAT(game->sounds(), Contains("sounds/lose_game.mp3"));
  game->wait(2);
  shot("lost-2-board");
  PopupDoneTowerGame* board = tower->popup.get();
  EXPECT_TRUE(board->starLit1);
  EXPECT_EQ(board->starLit2, nullptr);
  EXPECT_EQ(board->nextButton, nullptr);
  ASSERT_NE(board->replayButton, nullptr);
  const engine::Vec2 replay = centre(board->replayButton.get());
  game->tap(replay.x, replay.y);
  ASSERT_NE(waitForGame(tower), nullptr);
  EXPECT_EQ(Lib::index_bg_tower, 1);
  EXPECT_THAT(missing(), IsEmpty());
}

}  // namespace
