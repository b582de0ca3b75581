/*
 * Drives the picture menu by touch and checks its paging, its sticker slots and the ways out of
 * it. The menu takes its state from outside: the stored stickers and the Lib globals are set
 * first, then the scene is opened, so a value written after opening would come too late for these
 * checks. Taps go to the centres of real nodes, and waits let page turns and animations run.
 * Results are read back from the menu's nodes, the Lib globals, and the counts of scenes built and
 * sounds played.
 */
#include <gmock/gmock.h>

#include "PicturesStage.h"
#include "pictures/MenuNumberGame.h"
#include "pictures/StickerBook.h"

using namespace picturestage;
using engine::KeyValueStore;

namespace {

struct MenuTest : PicturesStage {
  MenuNumberGame* menu = nullptr;

  // The cast is unchecked, so it holds only while createScene returns the menu itself as the scene
  // and not a wrapper around it.
  MenuNumberGame* open() {
    auto scene = MenuNumberGame::createScene();
    menu = static_cast<MenuNumberGame*>(scene.get());
    show(scene);
    return menu;
  }

  // Stores the ids in slots 0, 1, 2 and so on, then their count. A shorter list does not erase
  // higher slots written earlier; only the count shrinks.
  void own(const std::string& item, std::vector<int> ids) {
    for (size_t k = 0; k < ids.size(); ++k)
      KeyValueStore::instance().setInt(StickerBook::slotKey(item, int(k)), ids[k]);
    KeyValueStore::instance().setInt(StickerBook::countKey(item), int(ids.size()));
  }
};

// Thirty pictures at four a page leave 30 - 7 * 4 = 2 for page 7, the last one counted from 0.
TEST_F(MenuTest, ThirtyPicturesFourToAPageOnEightPages) {
  Lib::index_page_number_game = 7;
  open();
  EXPECT_EQ(menu->getPageCount(), 8);
  EXPECT_EQ(menu->getPageView()->currentPageIndex(), 7);
  EXPECT_EQ(menu->getPageView()->page(7)->children().size(), 2u) << "the last page holds pictures 28 and 29";
  EXPECT_EQ(menu->pictureButton(29)->tag(), 29);
  EXPECT_EQ(menu->activePageDot()->position(), menu->pageDot(7)->position());
  // The page shown puts its four notes in the same places as every other page.
  const engine::Vec2 shown = centre(menu->pictureButton(28));
  EXPECT_NEAR(shown.x, kW / 2 - 170, 0.5f);
  EXPECT_NEAR(shown.y, kH / 2 + 289, 0.5f);
  EXPECT_EQ(menu->pictureButton(29)->position(), MenuNumberGame::buttonPosition(1));
  // Positions are local to the page, so a picture's place is its number modulo 4: 29 takes place 1
  // and 6 takes place 2.
  EXPECT_EQ(menu->pictureButton(6)->position(), MenuNumberGame::buttonPosition(2));
  // The dots are centred on the window.
  EXPECT_NEAR(menu->pageDot(0)->position().x + menu->pageDot(7)->position().x, kW, 0.01f);
  EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST_F(MenuTest, SlotsShowTheStickersEachPictureOwns) {
  own("PEAR", {4, 8, 15, 16});
  own("SWAN", {1, 2, 3, 4, 5, 6, 7});
  open();
  auto shown = [&](int picture) {
    std::vector<std::string> stickers;
    for (int k = 0; k < 10; ++k) {
      auto& children = menu->stickerSlot(picture, k)->children();
      stickers.push_back(children.empty() ? "" : children.front()->source());
    }
    return stickers;
  };
  const std::string s = "images/sticker/small/";
  EXPECT_EQ(shown(5),
            (std::vector<std::string>{s + "4.png", s + "8.png", s + "15.png", s + "16.png", "", "", "", "", "", ""}));
  EXPECT_EQ(shown(21), (std::vector<std::string>{s + "1.png", s + "2.png", s + "3.png", s + "4.png", s + "5.png",
                                                 s + "6.png", s + "7.png", "", "", ""}));
  // A picture with nothing stored still has its ten slots, all of them empty.
  EXPECT_EQ(shown(0), std::vector<std::string>(10, ""));
  // Slot 5 starts the lower row under slot 0.
  EXPECT_EQ(menu->stickerSlot(21, 5)->position().x, menu->stickerSlot(21, 0)->position().x);
  EXPECT_LT(menu->stickerSlot(21, 5)->position().y, menu->stickerSlot(21, 0)->position().y);
}

TEST_F(MenuTest, TheArrowsWrapAroundThePages) {
  open();
  tap(centre(menu->prevButton()));
  wait(0.6);
  EXPECT_EQ(menu->getPageView()->currentPageIndex(), 7);
  tap(centre(menu->nextButton()));
  wait(0.6);
  EXPECT_EQ(menu->getPageView()->currentPageIndex(), 0);
  tap(centre(menu->nextButton()));
  wait(0.6);
  EXPECT_EQ(menu->getPageView()->currentPageIndex(), 1);
  EXPECT_EQ(played("sounds/click.mp3"), 3u);
  // The page index and the dot are read only after this further wait, 0.9 seconds after the last
  // tap.
  wait(0.3);
  EXPECT_EQ(Lib::index_page_number_game, 1) << "the page shown is remembered for the next visit";
  EXPECT_EQ(menu->activePageDot()->position(), menu->pageDot(1)->position());
}

TEST_F(MenuTest, APictureOpensTheGameOnItOnce) {
  // Picture 13 is on page 13 / 4 = 3, so that page must be showing for the tap to reach its
  // button.
  Lib::index_page_number_game = 3;
  open();
  engine::Button* thirteen = menu->pictureButton(13);
  tap(centre(thirteen));
  tap(centre(thirteen));
  EXPECT_EQ(Lib::index_item, 13);
  EXPECT_EQ(Lib::index_page_number_game, 3);
  EXPECT_EQ(built[NUMBER_TRACING], 1);
  EXPECT_EQ(played("sounds/click.mp3"), 1u);
}

TEST_F(MenuTest, HomeLeavesForTheActivityMenu) {
  open();
  tap(centre(menu->homeButton()));
  EXPECT_EQ(built[SELECT_MODE_SCENE], 1);
  EXPECT_FALSE(menu->isInputEnabled());
}

TEST_F(MenuTest, ADecorationBouncesOnceATap) {
  open();
  engine::Sprite* item = menu->decoration(2);
  tap(item->position());
  EXPECT_GT(item->scale(), 1.0f);
  // This tap lands while the sprite is still enlarged. A second bounce starting from that size
  // could leave it larger than 1 at the end.
  tap(item->position());
  wait(0.5);
  EXPECT_FLOAT_EQ(item->scale(), 1.0f);
  EXPECT_EQ(item->runningActionCount(), 0u);
}

// The sixth sticker of picture 6 (page 1): it pops up in the middle, flies into slot 5, the first of the lower
// row, and only then does the menu take touches again.
TEST_F(MenuTest, ANewStickerFliesIntoItsSlot) {
  // The new sticker is already stored as the sixth, at index 5, before the menu opens; the Lib
  // values below only ask for it to be flown in.
  own("MUSHROOM", {11, 12, 13, 14, 15, 42});
  Lib::check_has_sticker = true;
  Lib::number_of_sticker = 42;
  Lib::order_number_sticker = 6;
  Lib::index_item = 6;
  Lib::index_page_number_game = 1;
  open();
  engine::Sprite* slot = menu->stickerSlot(6, 5);
  ASSERT_NE(menu->getFlyingSticker(), nullptr);
  EXPECT_EQ(menu->getFlyingSticker()->source(), "images/sticker/big/42.png");
  EXPECT_EQ(menu->getFlyingSticker()->position(), engine::Vec2(kW / 2, kH / 2));
  EXPECT_TRUE(slot->children().empty()) << "the slot waits for the flying sticker";
  // The request is used up on opening, so a later visit does not repeat the flight.
  EXPECT_FALSE(Lib::check_has_sticker);
  EXPECT_FALSE(menu->isInputEnabled());

  tap(centre(menu->pictureButton(6)));
  EXPECT_EQ(built[NUMBER_TRACING], 0) << "no picture opens during the fly-in";

  wait(2);
  // The slot is nested inside a page, so its world centre is compared with the flying sticker, not
  // its local position.
  const engine::Vec2 target = centre(slot);
  EXPECT_NEAR(menu->getFlyingSticker()->position().x, target.x, 0.5f);
  EXPECT_NEAR(menu->getFlyingSticker()->position().y, target.y, 0.5f);
  EXPECT_EQ(menu->getPositionForSticker(), target);
  ASSERT_EQ(slot->children().size(), 1u);
  EXPECT_EQ(slot->children().front()->source(), "images/sticker/small/42.png");
  EXPECT_EQ(played("sounds/sticker.mp3"), 0u);

  // About 3.1 seconds in, the small sticker has replaced the big one, which is kept but fully
  // transparent. Touches return only now, a second or so after the landing.
  wait(1.1);
  EXPECT_EQ(played("sounds/sticker.mp3"), 1u);
  EXPECT_TRUE(menu->isInputEnabled());
  EXPECT_EQ(slot->children().front()->opacity(), 255);
  EXPECT_EQ(menu->getFlyingSticker()->opacity(), 0);
  EXPECT_EQ(slot->children().size(), 2u) << "the sparkle stays in the slot";
}

}  // namespace
