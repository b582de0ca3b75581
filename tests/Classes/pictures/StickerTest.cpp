/*
 * Checks how stickers are awarded and stored, and how a finished or abandoned picture leaves its
 * stage. The first group calls StickerBook directly and compares its answers with the Lib values
 * and the keys in the KeyValueStore. The second starts a picture on the PicturesStage, ends it by
 * tap or by setting its flags, and follows it through the done button, the popup and the switch to
 * the next scene. Scene changes come after a delay, so these tests check the state right after the
 * press and again after a wait.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <set>

#include "PicturesStage.h"
#include "pictures/PopupDoneStageNumberTracing.h"
#include "pictures/StickerBook.h"

using namespace picturestage;
using engine::KeyValueStore;
using testing::Contains;
using testing::Not;

namespace {

using StickerBookTest = PicturesStage;

TEST_F(StickerBookTest, TenAwardsFillTheSlotsWithDifferentIdsAndTheEleventhAwardsNothing) {
  for (int k = 0; k < 10; ++k) {
    // Award number k + 1 must raise the stored count to k + 1 and put the drawn id under the key
    // that ends in k: the first goes to LION_STICKER_0.
    ASSERT_TRUE(StickerBook::award("LION"));
    EXPECT_TRUE(Lib::check_has_sticker);
    EXPECT_EQ(Lib::order_number_sticker, k + 1);
    EXPECT_EQ(KeyValueStore::instance().getInt("LION_NUMBER_STICKER"), k + 1);
    EXPECT_EQ(KeyValueStore::instance().getInt("LION_STICKER_" + std::to_string(k)), Lib::number_of_sticker);
  }
  // A set drops repeats, so a size of 10 proves that all ids differ. It is also sorted, so its
  // ends are the smallest and the largest id.
  std::set<int> ids;
  for (int k = 0; k < 10; ++k) ids.insert(StickerBook::idAt("LION", k));
  EXPECT_EQ(ids.size(), 10u);
  EXPECT_GE(*ids.begin(), 1);
  EXPECT_LE(*ids.rbegin(), 159);

  // The earlier awards left the flag true. It is cleared by hand so that the refused award can be
  // seen not to set it.
  Lib::check_has_sticker = false;
  EXPECT_FALSE(StickerBook::award("LION"));
  EXPECT_FALSE(Lib::check_has_sticker);
  EXPECT_EQ(KeyValueStore::instance().getInt("LION_NUMBER_STICKER"), 10);
  EXPECT_FALSE(KeyValueStore::instance().has("LION_STICKER_10"));
  EXPECT_EQ(StickerBook::count("HORSE"), 0) << "another picture keeps its own count";
}

TEST_F(StickerBookTest, ADrawOfAnOwnedIdIsDrawnAgain) {
  // The picture owns exactly the first nine ids the generator will draw, so the award must skip all of them.
  std::srand(7);
  std::vector<int> draws;
  while (draws.size() < 9) {
    int id = Lib::randomValueBetween(1, 159);
    // Repeats are left out so that the nine slots hold nine different ids.
    if (!Lib::checkInArray(draws, id)) draws.push_back(id);
  }
  for (int k = 0; k < 9; ++k) KeyValueStore::instance().setInt("BELL_STICKER_" + std::to_string(k), draws[size_t(k)]);
  KeyValueStore::instance().setInt("BELL_NUMBER_STICKER", 9);
  // The same seed again makes award meet the same draws in the same order, so it has to pass over
  // all nine before it finds a free id.
  std::srand(7);
  ASSERT_TRUE(StickerBook::award("BELL"));
  EXPECT_THAT(draws, Not(Contains(Lib::number_of_sticker)));
  EXPECT_EQ(StickerBook::idAt("BELL", 9), Lib::number_of_sticker);
  EXPECT_EQ(Lib::order_number_sticker, 10);
}

TEST_F(StickerBookTest, ADamagedCountIsReadInsideTheSlots) {
  struct Case {
    int stored, readAs;
    bool awarded;
    int after;
  };
  // Too high a count reads as 10 and the refused award leaves the stored number alone, so 11 stays
  // 11. With -3 the count reads as 0, the award fills slot 0 and 1 is stored.
  for (Case c : {Case{11, 10, false, 11}, Case{1000, 10, false, 1000}, Case{-3, 0, true, 1}, Case{10, 10, false, 10}}) {
    SCOPED_TRACE(c.stored);
    KeyValueStore::instance().setInt("CAT_NUMBER_STICKER", c.stored);
    EXPECT_EQ(StickerBook::count("CAT"), c.readAs);
    EXPECT_EQ(StickerBook::award("CAT"), c.awarded);
    EXPECT_EQ(KeyValueStore::instance().getInt("CAT_NUMBER_STICKER"), c.after);
    if (c.awarded) {
      EXPECT_EQ(StickerBook::idAt("CAT", 0), Lib::number_of_sticker);
    }
    // Clears the id that the -3 case stored, so the next case starts with slot 0 empty.
    KeyValueStore::instance().remove("CAT_STICKER_0");
  }
}

using StageEndTest = PicturesStage;

TEST_F(StageEndTest, TheFrameAfterTheStageEndsAwardsOnceAndPulsesTheDoneButton) {
  auto game = startPicture("FLOWER");
  // startPicture makes no done button, and the pulse checked below needs one.
  game->createDoneButton();
  EXPECT_FALSE(game->rewardGiven);
  tap({kW / 2, kH / 2});
  EXPECT_TRUE(game->rewardGiven);
  EXPECT_TRUE(Lib::check_has_sticker);
  EXPECT_EQ(StickerBook::count("FLOWER"), 1);
  EXPECT_GT(game->doneButton->runningActionCount(), 0u);
  // Longer than the longest click of the stage, 1.0, so the second tap does not fall into the
  // first one's animation.
  wait(1.5);
  tap({kW / 2, kH / 2});
  EXPECT_EQ(StickerBook::count("FLOWER"), 1) << "later taps award nothing more";
}

TEST_F(StageEndTest, ThePopupShowsTheNewStickerOnTheNoteWithALight) {
  auto game = startPicture("YACHT");  // done at set-up
  game->createDoneButton();
  // The award is made in a frame, not in the set-up that ended the stage, so one frame has to pass
  // before the flag is read.
  frame();
  ASSERT_TRUE(Lib::check_has_sticker);
  game->doneStage();
  EXPECT_EQ(played("sounds/gift.mp3"), 1u);
  EXPECT_EQ(game->doneButton->runningActionCount(), 0u);
  ASSERT_TRUE(game->popup);
  EXPECT_EQ(game->popup->note()->source(), "images/note_achivement_normal.png");
  wait(2);
  ASSERT_NE(game->popup->sticker(), nullptr);
  EXPECT_EQ(game->popup->sticker()->source(), StickerBook::bigImage(Lib::number_of_sticker));
  EXPECT_EQ(game->popup->sticker()->parent(), game->popup->note());
  EXPECT_NEAR(game->popup->note()->scale(), 1, 1e-3);
  EXPECT_TRUE(game->popup->stars().empty());
}

TEST_F(StageEndTest, AnEarlyPopupShowsAStarForEachPhaseDone) {
  struct Case {
    bool dash, paint, stage;
    std::vector<std::string> stars;
  };
  for (const Case& c : {Case{false, false, false, {}}, Case{true, false, false, {"images/star1.png"}},
                        Case{true, true, false, {"images/star1.png", "images/star2.png"}},
                        Case{true, true, true, {"images/star1.png", "images/star2.png", "images/star3.png"}}}) {
    SCOPED_TRACE(c.stars.size());
    nextCase();
    auto game = startPicture("LION");
    // startPicture leaves dash and paint done, so each case sets all three flags itself.
    game->dashDone = c.dash, game->paintDone = c.paint, game->stageDone = c.stage;
    game->rewardGiven = true;  // a picture that owns ten stickers: no award
    Lib::check_has_sticker = false;
    game->doneStage();
    wait(0.1);
    EXPECT_EQ(game->popup->note()->source(), "images/note_achivement.png");
    std::vector<std::string> shown;
    for (auto& star : game->popup->stars()) shown.push_back(star->source());
    EXPECT_EQ(shown, c.stars);
    EXPECT_EQ(game->popup->sticker(), nullptr);
    if (c.dash) {
      EXPECT_EQ(game->popup->stars()[0]->position(), engine::Vec2(119, 395));
    }
  }
}

TEST_F(StageEndTest, ThePopupSwallowsTouchesMeantForThePicture) {
  auto game = startPicture("LION");
  game->doneStage();
  // Lets the popup finish coming in, so the tap at the centre meets the popup and not the picture
  // beneath it.
  wait(1.5);
  tap({kW / 2, kH / 2});
  EXPECT_FALSE(game->stageDone);
  EXPECT_EQ(played("sounds/LION.mp3"), 0u);
}

// The popup's three ways out, pressed twice each: only the first press counts.
TEST_F(StageEndTest, ThePopupButtonsLeaveOnceEach) {
  // One way out of the popup: the picture it starts from, the picture and page it must leave in
  // Lib, the scene it builds and after how long, the adverts it calls for, and whether the music
  // stops.
  struct Case {
    const char* name;
    int picture;
    int toPicture, toPage;
    SceneType scene;
    double after;
    int interstitials;
    bool musicStops;
  };
  // The next button wraps round: from picture 29, the last, it goes to picture 0 on page 0.
  const Case cases[] = {
      {"menu", 14, 14, 3, MENU_NUMBER_GAME, 0.3, 1, false},
      {"replay", 14, 14, 3, NUMBER_TRACING, 0.1, 0, true},
      {"next", 14, 15, 3, NUMBER_TRACING, 0.3, 1, true},
      {"next", 29, 0, 0, NUMBER_TRACING, 0.3, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.picture));
    built.clear();
    interstitials = 0;
    auto game = startPicture(itemNames[size_t(c.picture)]);
    // No case expects page 5, so the page checked below must have been written by the button.
    Lib::index_page_number_game = 5;
    game->doneStage();
    wait(1.5);
    auto* popup = game->popup.get();
    engine::Button* button = std::string(c.name) == "menu"     ? popup->menuButton()
                             : std::string(c.name) == "replay" ? popup->replayButton()
                                                               : popup->nextButton();
    // Drops the sounds made while the popup opened, so only the clicks of the two presses are
    // counted.
    forgetSounds();
    tap(button);
    tap(button);
    EXPECT_EQ(played("sounds/click.mp3"), 3u) << "two for the press, one for the refused second";
    EXPECT_FALSE(game->inputEnabled);
    EXPECT_EQ(Lib::index_item, c.toPicture);
    EXPECT_EQ(Lib::index_page_number_game, c.toPage);
    EXPECT_EQ(interstitials, c.interstitials);
    EXPECT_EQ(engine::AudioPlayer::instance().isPlaying(AudioManager::getInstance()->getBackgroundAudioId()),
              !c.musicStops);
    // The press only starts the switch. The scene must not be built until the delay has passed,
    // and then just once in spite of the second press.
    EXPECT_EQ(built[c.scene], 0);
    wait(c.after);
    EXPECT_EQ(built[c.scene], 1);
    EXPECT_EQ(built[MENU_NUMBER_GAME] + built[NUMBER_TRACING], 1);
    nextCase();
  }
}

TEST_F(StageEndTest, BackLeavesForTheMenuPageChosenThereWithTheMusicPlaying) {
  auto game = startPicture("HORSE");
  Lib::index_page_number_game = 2;
  game->onBackButton();
  // The second call must do nothing: the click sound, the advert and the menu are each counted
  // once below.
  game->onBackButton();
  EXPECT_EQ(played("sounds/click.mp3"), 1u);
  EXPECT_EQ(interstitials, 1);
  wait(0.35);
  EXPECT_EQ(built[MENU_NUMBER_GAME], 1);
  // Back keeps the page that was set before, while the popup's buttons write the page themselves.
  EXPECT_EQ(Lib::index_page_number_game, 2);
  EXPECT_TRUE(engine::AudioPlayer::instance().isPlaying(AudioManager::getInstance()->getBackgroundAudioId()));
}

}  // namespace
