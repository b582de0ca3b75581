// An award cut short between its two writes leaves an id past the count; the menu must not show it, since the next
// award puts another sticker in that slot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/SceneManager.h"
#include "pictures/MenuNumberGame.h"
#include "pictures/StickerBook.h"
#include "playtest/Playtest.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"

namespace {

// Both slots hold an id while the count is 1, so index 0 is below the count and index 1 is not.
// The store is written before the game starts, and the menu must fill the first slot and leave the
// second empty.
TEST(StickerMenu, ShowsOnlyTheStickersBelowTheCount) {
  const std::string resources = NUMBER_RESOURCES;
  if (!std::filesystem::exists(resources + "images/image_line/APPLE_LINE.png")) GTEST_SKIP() << "not baked yet";
  const auto data = std::filesystem::temp_directory_path() / ("sticker-menu-" + std::to_string(::getpid()));
  // The folder is named after the process id, so test processes running side by side do not share
  // a store.
  std::filesystem::remove_all(data);
  auto& store = engine::KeyValueStore::instance();
  store.open(data.string());
  store.setInt(StickerBook::slotKey("APPLE", 0), 5);
  store.setInt(StickerBook::slotKey("APPLE", 1), 9);
  store.setInt(StickerBook::countKey("APPLE"), 1);
  // Closed here because the game is then launched on the same folder through options.data.
  store.close();

  auto options = playtest::Playtest::options();
  options.resources = resources;
  options.data = data.string();
  playtest::Playtest game(options);
  ASSERT_TRUE(game.ready()) << game.failure();
  ASSERT_TRUE(game.waitUntil([&] { return game.scene() == "HomeScene"; }, 20));
  SceneManager::getInstance()->runSceneWithType(MENU_NUMBER_GAME, 0);
  // Looks up the running scene on each call; the cast gives null while another scene runs, which
  // is what the wait below tests.
  auto menu = [] { return dynamic_cast<MenuNumberGame*>(engine::Director::instance().runningScene()); };
  ASSERT_TRUE(game.waitUntil([&] { return menu() != nullptr; }));
  EXPECT_FALSE(menu()->stickerSlot(0, 0)->children().empty()) << "the sticker owned";
  EXPECT_TRUE(menu()->stickerSlot(0, 1)->children().empty()) << "the id past the count";
  std::filesystem::remove_all(data);
}

}  // namespace
